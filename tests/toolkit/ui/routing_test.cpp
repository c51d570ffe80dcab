// The form's routing of pointer and keyboard input to its controls, through
// the headless backend as a real window delivers it: capture by a press of
// any button, enter and leave, the form's own OnMouseMove, focus and Tab,
// and ProcessMessages called from inside a handler.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/toolkit/ui/routing_test_form.h"

namespace {

using Log = std::vector<std::string>;
using P = RoutingTestForm;

struct PointerCase {
  const char* what;
  std::function<void(RoutingTestForm&)> input;
  Log heard;
};

// Whole press-and-release sequences and who hears each event.
TEST(PointerRouting, ButtonsReachTheirControls) {
  const PointerCase cases[] = {
      {"left press captures: the release over another control reaches the pressed one",
       [](RoutingTestForm& f) {
         f.Move(P::kInBox);
         f.Press(P::kInBox);
         f.Move(P::kInLabel);
         f.Release(P::kInLabel);
       },
       {"box enter", "box move 10,10", "box down L 10,10", "box move 20,90", "box up L 20,90",
        "box leave", "label enter"}},
      {"left press captures: the release outside the window reaches the pressed one",
       [](RoutingTestForm& f) {
         f.Move(P::kInBox);
         f.Press(P::kInBox);
         f.Move(P::kOutside);
         f.Release(P::kOutside);
       },
       {"box enter", "box move 10,10", "box down L 10,10", "box move -60,480", "box up L -60,480",
        "box leave"}},
      {"right press captures: the release over another control reaches the pressed one",
       [](RoutingTestForm& f) {
         f.Move(P::kInBox);
         f.Press(P::kInBox, mbRight);
         f.Move(P::kInLabel);
         f.Release(P::kInLabel, mbRight);
       },
       {"box enter", "box move 10,10", "box down R 10,10", "box move 20,90", "box up R 20,90",
        "box leave", "label enter"}},
      {"middle press captures: the release outside the window reaches the pressed one",
       [](RoutingTestForm& f) {
         f.Move(P::kInLabel);
         f.Press(P::kInLabel, mbMiddle);
         f.Move(P::kOutside);
         f.Release(P::kOutside, mbMiddle);
       },
       {"label enter", "label move 20,10", "label down M 20,10", "label move -60,400",
        "label up M -60,400", "label leave"}},
      {"right press and release on the paint box",
       [](RoutingTestForm& f) {
         f.Move(P::kInBox);
         f.Press(P::kInBox, mbRight);
         f.Release(P::kInBox, mbRight);
       },
       {"box enter", "box move 10,10", "box down R 10,10", "box up R 10,10"}},
      {"middle press and release on the label",
       [](RoutingTestForm& f) {
         f.Move(P::kInLabel);
         f.Press(P::kInLabel, mbMiddle);
         f.Release(P::kInLabel, mbMiddle);
       },
       {"label enter", "label move 20,10", "label down M 20,10", "label up M 20,10"}},
      {"right press while the left button is held goes to the pressed control",
       [](RoutingTestForm& f) {
         f.Move(P::kInBox);
         f.Press(P::kInBox);
         f.Move(P::kInLabel);
         f.Press(P::kInLabel, mbRight);
       },
       {"box enter", "box move 10,10", "box down L 10,10", "box move 20,90", "box down R 20,90"}},
      {"left press and release while the right button is held go to the pressed control",
       [](RoutingTestForm& f) {
         f.Move(P::kInBox);
         f.Press(P::kInBox, mbRight);
         f.Move(P::kInLabel);
         f.Press(P::kInLabel);
         f.Release(P::kInLabel);
       },
       {"box enter", "box move 10,10", "box down R 10,10", "box move 20,90", "box down L 20,90",
        "box up L 20,90"}},
      {"middle press on the background captures nothing: the release goes where it is made",
       [](RoutingTestForm& f) {
         f.Move(P::kOnBackground);
         f.Press(P::kOnBackground, mbMiddle);
         f.Move(P::kInLabel);
         f.Release(P::kInLabel, mbMiddle);
       },
       {"form move 250,170", "label enter", "label move 20,10", "label up M 20,10"}},
      {"left press on the background captures nothing: the release goes where it is made",
       [](RoutingTestForm& f) {
         f.Move(P::kOnBackground);
         f.Press(P::kOnBackground);
         f.Move(P::kInBox);
         f.Release(P::kInBox);
       },
       {"form move 250,170", "box enter", "box move 10,10", "box up L 10,10"}},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.what);
    RoutingTestForm f;
    c.input(f);
    f.Process();
    EXPECT_EQ(f.log, c.heard);
  }
}

// The backend captures the pointer for a press of any button on a control,
// and lets it go at that button's release.
TEST(PointerRouting, APressOnAControlCapturesThePointer) {
  struct Case {
    const char* what;
    TPoint at;
    TMouseButton button;
    bool captures;
  };
  const Case cases[] = {
      {"left on the paint box", P::kInBox, mbLeft, true},
      {"left on the label", P::kInLabel, mbLeft, true},
      {"left on the background", P::kOnBackground, mbLeft, false},
      {"right on the paint box", P::kInBox, mbRight, true},
      {"middle on the label", P::kInLabel, mbMiddle, true},
      {"right on the background", P::kOnBackground, mbRight, false},
      {"middle on the background", P::kOnBackground, mbMiddle, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoutingTestForm f;
    f.Move(c.at);
    f.Press(c.at, c.button);
    f.Process();
    EXPECT_EQ(f.backend.PointerCaptured(), c.captures);
    EXPECT_EQ(f.form->HeldButtons(), 1u << c.button);
    f.Release(P::kOutside, c.button);
    f.Process();
    EXPECT_FALSE(f.backend.PointerCaptured());
    EXPECT_EQ(f.form->HeldButtons(), 0u);
  }
}

struct Step {
  const char* what;
  std::function<void(RoutingTestForm&)> input;
  Log heard;
};

void RunSteps(RoutingTestForm& f, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    f.log.clear();
    s.input(f);
    f.Process();
    EXPECT_EQ(f.log, s.heard);
  }
}

// Enter and leave as the hovered control changes; the form's OnMouseMove
// only over its own background inside the window.
TEST(PointerRouting, HoverChangesSendLeaveThenEnter) {
  RoutingTestForm f;
  RunSteps(
      f,
      {
          {"over the background", [](auto& f) { f.Move(P::kOnBackground); }, {"form move 250,170"}},
          {"onto the paint box",
           [](auto& f) { f.Move(P::kInBox); },
           {"box enter", "box move 10,10"}},
          {"within the paint box",
           [](auto& f) {
             f.Move({31, 32});
           },
           {"box move 11,12"}},
          {"straight onto the label",
           [](auto& f) { f.Move(P::kInLabel); },
           {"box leave", "label enter", "label move 20,10"}},
          {"back to the background",
           [](auto& f) { f.Move(P::kOnBackground); },
           {"label leave", "form move 250,170"}},
          {"onto the paint box again",
           [](auto& f) { f.Move(P::kInBox); },
           {"box enter", "box move 10,10"}},
          {"the pointer leaves the window",
           [](auto& f) { f.backend.Push({BackendEvent::Kind::PointerLeftWindow}); },
           {"box leave"}},
          {"outside the window", [](auto& f) { f.Move(P::kOutside); }, {}},
          {"straight from outside onto the label",
           [](auto& f) { f.Move(P::kInLabel); },
           {"label enter", "label move 20,10"}},
          {"from the label to outside the window",
           [](auto& f) { f.Move(P::kOutside); },
           {"label leave"}},
      });
}

const char* Letter(TMouseButton b) { return b == mbLeft ? "L" : b == mbRight ? "R" : "M"; }

// While a button holds the capture, the pressed control hears every move,
// the hovered control stays as it was and the form hears nothing; the
// release settles the hover where the pointer is.
TEST(PointerRouting, CaptureHoldsTheHoverUntilTheRelease) {
  for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) {
    SCOPED_TRACE(Letter(b));
    const std::string l = Letter(b);
    RoutingTestForm f;
    RunSteps(
        f,
        {
            {"press on the paint box",
             [b](auto& f) {
               f.Move(P::kInBox);
               f.Press(P::kInBox, b);
             },
             {"box enter", "box move 10,10", "box down " + l + " 10,10"}},
            {"over the label", [](auto& f) { f.Move(P::kInLabel); }, {"box move 20,90"}},
            {"over the background",
             [](auto& f) { f.Move(P::kOnBackground); },
             {"box move 230,150"}},
            {"the pointer leaves the window",
             [](auto& f) { f.backend.Push({BackendEvent::Kind::PointerLeftWindow}); },
             {}},
            {"released over the label",
             [b](auto& f) { f.Release(P::kInLabel, b); },
             {"box up " + l + " 20,90", "box leave", "label enter"}},
            {"free again: the next move goes to the label",
             [](auto& f) {
               f.Move({41, 110});
             },
             {"label move 21,10"}},
        });
  }
}

// A second button pressed and released during a capture goes to the
// capturing control and neither ends the capture nor moves the hover: that
// waits for the last button held to come up.
TEST(PointerRouting, CaptureLastsUntilNoButtonIsHeld) {
  struct Pair {
    TMouseButton first, second;
  };
  for (const Pair p : {Pair{mbLeft, mbRight}, Pair{mbRight, mbMiddle}, Pair{mbMiddle, mbLeft}}) {
    const std::string first = Letter(p.first), second = Letter(p.second);
    SCOPED_TRACE(first + " then " + second);
    RoutingTestForm f;
    f.Move(P::kInBox);
    f.Press(P::kInBox, p.first);
    f.Process();
    RunSteps(f, {
                    {"second button pressed and released over the label",
                     [&](auto& f) {
                       f.Move(P::kInLabel);
                       f.Press(P::kInLabel, p.second);
                       f.Release(P::kInLabel, p.second);
                     },
                     {"box move 20,90", "box down " + second + " 20,90",
                      "box up " + second + " 20,90"}},
                    {"still captured: moves go to the paint box",
                     [](auto& f) { f.Move({41, 110}); },
                     {"box move 21,90"}},
                    {"first button released over the label",
                     [&](auto& f) { f.Release({41, 110}, p.first); },
                     {"box up " + first + " 21,90", "box leave", "label enter"}},
                });
    EXPECT_FALSE(f.backend.PointerCaptured());
    EXPECT_EQ(f.form->HeldButtons(), 0u);
  }
}

// A release the window never heard of is delivered to the control holding
// the capture, where the pointer was last seen, at the next round of
// messages; the capture ends once no button is held.
TEST(PointerRouting, LostReleaseReachesTheCapturingControl) {
  for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) {
    SCOPED_TRACE(Letter(b));
    RoutingTestForm f;
    f.Move(P::kInBox);
    f.Press(P::kInBox, b);
    f.Move(P::kInLabel);
    f.Process();
    ASSERT_TRUE(f.backend.PointerCaptured());
    f.log.clear();
    f.backend.LoseRelease(b);
    f.Process();
    EXPECT_EQ(f.log, (Log{std::string("box up ") + Letter(b) + " 20,90", "box leave", "label enter"}));
    EXPECT_FALSE(f.backend.PointerCaptured());
    EXPECT_EQ(f.form->HeldButtons(), 0u);
  }
}

// A lost release of one of two buttons held: the capture stays with the
// other, and so does the hover.
TEST(PointerRouting, LostReleaseOfOneOfTwoButtonsKeepsTheCapture) {
  RoutingTestForm f;
  f.Move(P::kInBox);
  f.Press(P::kInBox);
  f.Move(P::kInLabel);
  f.Press(P::kInLabel, mbMiddle);
  f.Process();
  f.log.clear();
  f.backend.LoseRelease(mbMiddle);
  f.Process();
  EXPECT_EQ(f.log, (Log{"box up M 20,90"}));
  EXPECT_TRUE(f.backend.PointerCaptured());
  EXPECT_EQ(f.form->HeldButtons(), 1u << mbLeft);
  f.log.clear();
  f.Release(P::kInLabel);
  f.Process();
  EXPECT_EQ(f.log, (Log{"box up L 20,90", "box leave", "label enter"}));
  EXPECT_FALSE(f.backend.PointerCaptured());
}

TPoint CentreOf(const TControl* c) { return {c->Left + c->Width / 2, c->Top + c->Height / 2}; }

// Tab and Shift+Tab go round the focusable controls in their tab order,
// whatever order they were made in; the paint box and the label take no
// focus. Keys go to the focused control. The backend hears each time whether
// the focus is at an end of the order (second, third, first).
TEST(Focus, TabAndShiftTabGoRoundInTabOrder) {
  RoutingTestForm f;
  EXPECT_EQ(f.form->FocusedControl(), f.second) << "showing focuses the first in tab order";
  EXPECT_EQ(f.backend.FocusAtEnds(), std::make_pair(true, false));
  struct Key {
    bool shift;
    const TBitBtn* focused;
    std::pair<bool, bool> atEnds;
  };
  const Key keys[] = {{false, f.third, {false, false}}, {false, f.first, {false, true}},
                      {false, f.second, {true, false}}, {true, f.first, {false, true}},
                      {true, f.third, {false, false}},  {true, f.second, {true, false}}};
  for (const Key& k : keys) {
    f.backend.Key(KeyCode::Tab, k.shift);
    f.Process();
    EXPECT_EQ(f.form->FocusedControl(), k.focused)
        << (k.shift ? "Shift+Tab to " : "Tab to ") << k.focused->Name;
    EXPECT_EQ(f.backend.FocusAtEnds(), k.atEnds) << k.focused->Name;
  }
  f.backend.Key(KeyCode::Tab);
  f.backend.Key(KeyCode::Return);
  f.Process();
  EXPECT_EQ(f.log, (Log{"third click"}));
}

// A window tabbed into from around it (a canvas in a page) takes the focus
// at the first control in tab order from Tab, at the last from Shift+Tab.
TEST(Focus, TabbingIntoTheWindowFocusesTheEndItCameFrom) {
  RoutingTestForm f;
  struct Entry {
    bool shift;
    const TBitBtn* focused;
  };
  for (const Entry& k : {Entry{true, f.first}, Entry{false, f.second}, Entry{false, f.second},
                         Entry{true, f.first}}) {
    BackendEvent e;
    e.kind = BackendEvent::Kind::TabbedInto;
    e.shift = k.shift;
    f.backend.Push(e);
    f.Process();
    EXPECT_EQ(f.form->FocusedControl(), k.focused) << (k.shift ? "Shift+Tab" : "Tab");
  }
  EXPECT_EQ(f.backend.FocusAtEnds(), std::make_pair(false, true));
}

// A press of any button on a control that takes the focus gives it the
// focus; a press elsewhere leaves the focus where it was.
TEST(Focus, PressesMoveItToFocusableControlsOnly) {
  struct Press {
    const char* what;
    std::function<TPoint(const RoutingTestForm&)> at;
    TMouseButton button;
    std::function<const TControl*(const RoutingTestForm&)> focused;
  };
  const Press presses[] = {
      {"left on first", [](auto& f) { return CentreOf(f.first); }, mbLeft,
       [](auto& f) { return f.first; }},
      {"left on the paint box", [](auto&) { return P::kInBox; }, mbLeft,
       [](auto& f) { return f.first; }},
      {"right on third", [](auto& f) { return CentreOf(f.third); }, mbRight,
       [](auto& f) { return f.third; }},
      {"middle on the label", [](auto&) { return P::kInLabel; }, mbMiddle,
       [](auto& f) { return f.third; }},
      {"left on the background", [](auto&) { return P::kOnBackground; }, mbLeft,
       [](auto& f) { return f.third; }},
  };
  RoutingTestForm f;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.what);
    const TPoint at = p.at(f);
    f.Move(at);
    f.Press(at, p.button);
    f.Release(at, p.button);
    f.Process();
    EXPECT_EQ(f.form->FocusedControl(), p.focused(f));
  }
}

// A handler that calls ProcessMessages has the input queued behind its own
// event delivered there and then, and the repaints it asked for shown,
// before it goes on.
TEST(ProcessMessages, InsideAHandlerDeliversPendingInputAndRepaints) {
  RoutingTestForm f;
  ASSERT_EQ(f.Screen(P::kInLabel), kLabelColour);
  TColor labelInside = clBlack;
  f.box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    f.log.push_back("box down begins");
    f.label->SetColor(clRed);
    f.app.ProcessMessages();
    labelInside = f.Screen(P::kInLabel);
    f.log.push_back("box down ends");
  };
  f.Move(P::kInBox);
  f.Press(P::kInBox);
  f.Release(P::kInBox);
  f.Move(P::kInLabel);
  f.Press(P::kInLabel, mbMiddle);
  f.Release(P::kInLabel, mbMiddle);
  f.Process();
  EXPECT_EQ(f.log, (Log{"box enter", "box move 10,10", "box down begins", "box up L 10,10",
                        "box leave", "label enter", "label move 20,10", "label down M 20,10",
                        "label up M 20,10", "box down ends"}));
  EXPECT_EQ(labelInside, clRed);
  EXPECT_FALSE(f.backend.PointerCaptured());
}

// Outside a handler a change waits for the next round of messages to be
// painted; a repaint asked for by the window paints the background and the
// controls again.
TEST(Repaint, InvalidatedControlsArePaintedAtTheNextRound) {
  RoutingTestForm f;
  f.label->SetColor(clRed);
  EXPECT_EQ(f.Screen(P::kInLabel), kLabelColour) << "painted before the messages were handled";
  f.Process();
  EXPECT_EQ(f.Screen(P::kInLabel), clRed);
  EXPECT_EQ(f.Screen(P::kOnBackground), clWhite);

  f.form->Color = clBlue;
  f.backend.Expose();
  f.Process();
  EXPECT_EQ(f.Screen(P::kOnBackground), clBlue);
  EXPECT_EQ(f.Screen(P::kInLabel), clRed);
}

}  // namespace
