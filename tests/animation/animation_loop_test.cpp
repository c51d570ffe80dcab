#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/frame_loop_test.h"
#include "tests/support/looks.h"
#include "tests/support/user_locale.h"

namespace {

class AnimationLoop : public FrameLoopTest {
 protected:
  void Choose(int mode, int item) {
    scene.rollMode = static_cast<std::uint8_t>(mode);
    app.form->ratiogroup->SetItemIndex(item);
    SelectSceneParams();
    ResetScene();
    RenderFrame();
  }
  // Queues a left click on a control, to be handled by the loop's wait.
  void QueueClick(const TControl* c) {
    app.Press(c);
    app.Release(c);
  }
};

struct OrbitCase {
  int mode;
  int item;
  int turns;
};

// Holding GO from a reset runs one whole orbit and counts the extra turn.
TEST_F(AnimationLoop, WholeOrbitCountsTheSpinForEveryRow) {
  const OrbitCase cases[] = {{1, 0, 2}, {1, 1, 3}, {1, 2, 4}, {1, 3, 5},
                             {0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3}};
  for (const OrbitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " item " << c.item);
    Choose(c.mode, c.item);
    PressGo();  // returns once the orbit is complete, GO still held
    EXPECT_FALSE(running);
    EXPECT_EQ(FramesDone(), kFramesPerOrbit);
    EXPECT_NEAR(scene.orbitAngle, 6.285, 1e-9);
    EXPECT_EQ(scene.rotationCount, c.turns);
    EXPECT_EQ(app.form->rotationlabel->Caption(), std::to_string(c.turns));
    EXPECT_EQ(LookOnScreen(app, app.form->GObutton), "sunken");
    ReleaseGo();
    app.Process();
    EXPECT_EQ(LookOnScreen(app, app.form->GObutton), "raised");
  }
}

TEST_F(AnimationLoop, InsideOneToOneStandsStillForItsWholeOrbit) {
  Choose(0, 0);
  int moved = 0;
  atPoll = [&](int) {
    if (scene.rollX != 305 || scene.rollY != 305) ++moved;
  };
  PressGo();
  EXPECT_EQ(FramesDone(), kFramesPerOrbit);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(scene.rotationCount, 0);
  EXPECT_EQ(app.form->rotationlabel->Caption(), "0");
}

// The release is handled in the wait; that frame still moves the angle on.
TEST_F(AnimationLoop, ReleaseEndsTheLoopAfterThatFrame) {
  for (int frame : {0, 1, 37}) {
    SCOPED_TRACE(frame);
    ResetScene();
    atPoll = [&](int) {
      if (FramesDone() == frame && running) ReleaseGo();
    };
    PressGo();
    EXPECT_FALSE(running);
    EXPECT_EQ(FramesDone(), frame + 1);
  }
}

TEST_F(AnimationLoop, RightButtonStartsItToo) {
  atPoll = [&](int) {
    if (FramesDone() == 5 && running) ReleaseGo(mbRight);
  };
  PressGo(mbRight);
  EXPECT_EQ(FramesDone(), 6);
}

// After a whole orbit the angle stands past 2 pi; the next press draws that,
// then brings it back below and carries on.
TEST_F(AnimationLoop, NextPressContinuesFromPastAWholeTurn) {
  PressGo();
  ReleaseGo();
  app.Process();
  ASSERT_NEAR(scene.orbitAngle, 6.285, 1e-9);
  const int rollX = scene.rollX;
  atPoll = [&](int) {
    if (running) ReleaseGo();
  };
  PressGo();
  EXPECT_EQ(scene.rollX, rollX);  // the first frame drew the angle as it stood
  EXPECT_NEAR(scene.orbitAngle, 6.285 - 2 * M_PI + kOrbitStep, 1e-9);
  EXPECT_EQ(scene.rotationCount, 4);
}

// Commands during the animation change the scene from the next frame on,
// and the loop goes on. GO holds the pointer while it is pressed, so the
// commands come from the keyboard: Tab and Space press reset, Shift+Tab and
// an arrow pick a ratio.
TEST_F(AnimationLoop, CommandsDuringTheAnimationTakeEffectWithoutStoppingIt) {
  enum { kReset, kRatio, kRelease, kDone } next = kReset;
  ASSERT_EQ(app.form->FocusedControl(), app.form->ratiogroup);
  atPoll = [&](int) {
    // Each command resets the orbit, so the frames count from it again.
    switch (next) {
      case kReset:
        if (FramesDone() == 100) {
          app.backend.Key(KeyCode::Tab);
          app.backend.Key(KeyCode::Space);
          next = kRatio;
        }
        break;
      case kRatio:
        if (FramesDone() == 50) {
          app.backend.Key(KeyCode::Tab, true);
          app.backend.Key(KeyCode::Down);  // "1 : 4"
          next = kRelease;
        }
        break;
      case kRelease:
        if (FramesDone() == 20) ReleaseGo(mbRight), next = kDone;
        break;
      case kDone:
        break;
    }
  };
  PressGo(mbRight);
  EXPECT_EQ(next, kDone);
  EXPECT_FALSE(running);
  EXPECT_EQ(FramesDone(), 21);
  EXPECT_EQ(app.form->ratiogroup->ItemIndex(), 3);
  EXPECT_EQ(scene.rollMode, 1);
  EXPECT_EQ(scene.fixedRadius, 200);
  EXPECT_EQ(scene.rollRadius, 50);
}

// The wait repaints what a resize or an uncovering asks for, and the loop
// goes on drawing into the window as it now is.
TEST_F(AnimationLoop, RepaintsAndResizesAreHandledInTheWait) {
  atPoll = [&](int) {
    if (FramesDone() == 10 && running && app.form->ClientWidth() == 754)
      app.backend.Resize(300, 200);
    if (FramesDone() == 20 && running && app.form->ClientWidth() == 300)
      app.backend.Resize(754, 629);
    if (FramesDone() == 30 && running) app.backend.Expose(), ReleaseGo();
  };
  PressGo();
  EXPECT_EQ(FramesDone(), 31);
  EXPECT_EQ(app.form->ClientWidth(), 754);
  const TPaintBox* box = app.form->PaintBox1;
  for (int y = 0; y < box->Height; y += 5)
    for (int x = 0; x < box->Width; x += 5)
      ASSERT_EQ(app.Screen(box->Left + x, box->Top + y), frameBitmap->Canvas().Pixels(x, y));
  EXPECT_EQ(LookOnScreen(app, app.form->PaintBox1), "flat grey");
}

// Past 100 the count stands still, but every completed turn still sets the
// caption, to "100". Between two polls at most one turn completes (a turn
// takes at least 63 frames), so a caption set since the last poll shows as a
// value other than the mark the test leaves there.
TEST_F(AnimationLoop, EveryTurnSetsTheCaptionAlsoPastOneHundred) {
  scene.rotationCount = 97;
  app.form->rotationlabel->SetCaption("97");
  const std::string mark = "-";
  std::vector<std::string> sets;
  int turns = 0;
  double spin = scene.spinAngle;
  atPoll = [&](int) {
    if (scene.spinAngle < spin) ++turns;  // it wrapped past 2 pi
    spin = scene.spinAngle;
    const std::string shown = app.form->rotationlabel->Caption();
    if (shown != mark && shown != "97") sets.push_back(shown);
    app.form->rotationlabel->SetCaption(mark);
  };
  // Two whole orbits, "1 : 3" outside: eight turns.
  for (int orbit = 0; orbit < 2; ++orbit) {
    PressGo();
    ReleaseGo();
    app.Process();
  }
  EXPECT_EQ(turns, 8);
  EXPECT_EQ(scene.rotationCount, 100);
  std::vector<std::string> expected{"98", "99"};
  expected.resize(static_cast<std::size_t>(std::max(turns, 2)), "100");
  EXPECT_EQ(sets, expected);
}

// The wait goes on while the time since the frame began is 10000 us or less
// and ends at the first reading above. The clock stands still but for the
// wait's readings: the first is `first` us after the frame began, each later
// one 1 us more. GO is released in the wait's first round of messages.
TEST_F(AnimationLoop, WaitEndsOnlyAboveTenThousandMicroseconds) {
  struct Case {
    std::uint64_t first;
    int rounds;  // the wait's rounds of messages and readings
  };
  for (const Case c : {Case{9999, 3}, Case{10000, 2}, Case{10001, 1}}) {
    SCOPED_TRACE(c.first);
    ResetScene();
    app.backend.OnPoll = [&] {
      if (running) ReleaseGo();
    };
    int reads = 0;  // the frame's start, after drawing, then the wait's
    std::uint64_t start = 0;
    clock.onRead = [&] {
      if (++reads == 1) start = clock.now;
      if (reads >= 3) clock.now = start + FakeFrameClock::Microseconds(c.first + (reads - 3));
    };
    PressGo();
    clock.onRead = nullptr;
    EXPECT_EQ(reads - 2, c.rounds);
    EXPECT_EQ(FramesDone(), 1);
    EXPECT_FALSE(running);
  }
}

// Drawing took 12 ms, longer than the period, yet the wait still handles the
// messages once: a release that came in while the frame was drawn ends the
// loop after that frame.
TEST_F(AnimationLoop, ReleasePendingAfterALongFrameEndsTheLoopAfterIt) {
  clock.perRead = FakeFrameClock::Microseconds(12'000);
  bool released = false;
  clock.onRead = [&] {
    // The first reading of frame 3 is its start: the release arrives while
    // it is drawn.
    if (!released && running && FramesDone() == 3) released = true, ReleaseGo();
  };
  PressGo();
  EXPECT_TRUE(released);
  EXPECT_FALSE(running);
  EXPECT_EQ(FramesDone(), 4);
  EXPECT_EQ(app.form->proctimelabel->Caption(), "120");
  EXPECT_EQ(LookOnScreen(app, app.form->GObutton), "raised");
}

TEST_F(AnimationLoop, ReadoutShowsTheDrawingTimeInPercentOfTheFrame) {
  clock.perRead = FakeFrameClock::Microseconds(1234);
  atPoll = [&](int) {
    if (running) ReleaseGo();
  };
  PressGo();
  EXPECT_EQ(app.form->proctimelabel->Caption(), "12.3");
}

// The readout is written with the user's decimal separator, read from the
// locale when the program starts.
TEST(AnimationReadout, ShowsTheUsersDecimalSeparator) {
  ASSERT_TRUE(LocaleIsInstalled("de_DE.UTF-8"))
      << "the de_DE.UTF-8 locale is missing; scripts/setup.sh test generates it";
  UserLocale user("de_DE.UTF-8");
  HeadlessApp app;
  FakeFrameClock clock(0);
  clock.perRead = FakeFrameClock::Microseconds(1234);
  app.Press(app.form->GObutton);
  app.backend.OnPoll = [&] {
    if (running) app.Release(app.form->GObutton);
  };
  app.Process();
  EXPECT_EQ(app.form->proctimelabel->Caption(), "12,3");
}

// Presses in the wait start loops inside loops, up to a bound; past it the
// innermost loop simply goes on.
TEST_F(AnimationLoop, NestedPressesAreBounded) {
  int deepest = 0;
  atPoll = [&](int poll) {
    deepest = std::max(deepest, animationDepth);
    if (poll <= 2000) {
      ReleaseGo();
      const TPoint p = HeadlessApp::CentreOf(app.form->GObutton);
      app.backend.Press(p.x, p.y);
    } else if (poll == 2001) {
      ReleaseGo();
    }
  };
  PressGo();
  EXPECT_EQ(deepest, kMaxAnimationDepth);
  EXPECT_EQ(animationDepth, 0);
  EXPECT_FALSE(running);
}

TEST_F(AnimationLoop, ClosingTheWindowEndsTheLoopAndDrawsNothingMore) {
  int presentsAtClose = -1;
  int framesAtClose = -1;
  atPoll = [&](int poll) {
    if (poll == 10) {
      app.backend.RequestClose();
      framesAtClose = FramesDone();
    }
    if (poll > 10) presentsAtClose = app.backend.PresentCount();
  };
  PressGo();
  EXPECT_TRUE(app.App().Terminated());
  EXPECT_FALSE(app.backend.WindowExists());
  EXPECT_FALSE(running);
  EXPECT_EQ(animationDepth, 0);
  EXPECT_EQ(presentsAtClose, -1);  // no poll after the close
  EXPECT_GT(framesAtClose, 0);
  EXPECT_EQ(FramesDone(), framesAtClose);  // the frame in progress went no further
}

}  // namespace
