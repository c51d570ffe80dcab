// A release the window system never delivers: the button came up while the
// window was unmapped, resized or out of focus. The toolkit compares the
// buttons it takes to be held with those really held, and delivers the lost
// release to the control holding the capture as if it had come.

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/frame_loop_test.h"
#include "tests/support/looks.h"

namespace {

using LostRelease = FrameLoopTest;

struct WhileHoldingGo {
  const char* name;
  // What happens to the window as the button comes up unseen.
  std::function<void(HeadlessBackend&)> meanwhile;
};

// The loop stops after the frame in whose wait the release went missing, GO
// is drawn raised, and the next click elsewhere reaches its control.
TEST_F(LostRelease, WhileHoldingGoStopsTheAnimationAndFreesTheNextClick) {
  const WhileHoldingGo cases[] = {
      {"nothing else", [](HeadlessBackend&) {}},
      {"hidden and shown", [](HeadlessBackend& b) { b.Expose(); }},
      {"resized to 1 x 1", [](HeadlessBackend& b) { b.Resize(1, 1); }},
  };
  for (const WhileHoldingGo& c : cases) {
    SCOPED_TRACE(c.name);
    app.backend.Resize(754, 629);
    app.Click(app.form->resetBtn);
    bool lost = false;
    atPoll = [&](int) {
      if (lost || FramesDone() != 20) return;
      lost = true;
      c.meanwhile(app.backend);
      app.backend.LoseRelease();
    };
    PressGo();  // returns when the loop ends
    atPoll = nullptr;
    EXPECT_TRUE(lost);
    EXPECT_FALSE(running);
    EXPECT_EQ(FramesDone(), 21);
    EXPECT_EQ(app.form->HeldButtons(), 0u);
    EXPECT_FALSE(app.backend.PointerCaptured());
    // Raised by the release, or flat if a repaint came after it.
    if (app.form->ClientWidth() == 754) {
      EXPECT_NE(LookOnScreen(app, app.form->GObutton), "sunken");
    }

    app.backend.Resize(754, 629);
    app.Process();
    app.Click(app.form->resetBtn);
    EXPECT_EQ(FramesDone(), 0) << "the click on reset went elsewhere";
  }
}

// Held without an animation, the mode box gets its lost release as soon as
// messages are handled again, and the next press goes where it is made.
TEST_F(LostRelease, WhileHoldingTheModeBoxFreesTheNextPress) {
  app.Press(app.form->modebox);
  app.Process();
  ASSERT_EQ(scene.rollMode, 0);
  ASSERT_EQ(LookOnScreen(app, app.form->modebox), "sunken");
  app.backend.LoseRelease();
  app.backend.Expose();  // shown again
  app.Process();
  EXPECT_EQ(LookOnScreen(app, app.form->modebox), "flat grey");
  EXPECT_EQ(app.form->HeldButtons(), 0u);
  EXPECT_FALSE(app.backend.PointerCaptured());
  app.QueueRatioClick(0);
  app.Process();
  EXPECT_EQ(app.form->ratiogroup->ItemIndex(), 0);
  EXPECT_EQ(scene.rollMode, 0) << "the press went to the mode box";
}

// On a platform that cannot tell which buttons are held, a second press of
// a button taken to be held still shows that its release was lost: the
// release goes to the capture first, then the press where it is made.
TEST_F(LostRelease, PressOfAButtonTakenToBeHeldDeliversItsReleaseFirst) {
  app.Press(app.form->modebox);
  app.Process();
  std::vector<std::string> calls;
  app.form->modebox->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
    calls.push_back("mode box up");
  };
  app.form->ratiogroup->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    calls.push_back("ratio group down");
  };
  // The press comes with no release before it, and the real state agrees
  // with the window's idea: a button held.
  app.QueueRatioClick(0);
  app.Process();
  EXPECT_EQ((std::vector<std::string>{"mode box up", "ratio group down"}), calls);
  EXPECT_EQ(app.form->ratiogroup->ItemIndex(), 0);
  EXPECT_EQ(scene.rollMode, 0);
}

}  // namespace
