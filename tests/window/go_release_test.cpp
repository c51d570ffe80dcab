// GO animates while held with any button and stops at that button's
// release, wherever the pointer is by then: on GO, on the background, on
// another control or outside the window. The press captures the pointer for
// GO, so the release reaches GO's handler inside the frame loop's wait.

#include <gtest/gtest.h>

#include "tests/support/frame_loop_test.h"
#include "tests/support/looks.h"

namespace {

using GoRelease = FrameLoopTest;

const char* Name(TMouseButton b) {
  return b == mbLeft ? "left" : b == mbRight ? "right" : "middle";
}

TEST_F(GoRelease, StopsTheLoopWithEveryButtonWhereverItIsReleased) {
  struct Place {
    const char* what;
    TPoint (*at)(const HeadlessApp&);
    bool onGo;
  };
  const Place places[] = {
      {"on GO", [](const HeadlessApp& a) { return HeadlessApp::CentreOf(a.form->GObutton); }, true},
      {"on the background",
       [](const HeadlessApp&) {
         return TPoint{115, 160};
       },
       false},
      // A release alone is no click: reset must not reset the scene.
      {"on the reset button",
       [](const HeadlessApp& a) { return HeadlessApp::CentreOf(a.form->resetBtn); }, false},
      {"outside the window",
       [](const HeadlessApp&) {
         return TPoint{-40, 900};
       },
       false},
  };
  constexpr int kReleasedInFrame = 7;
  for (TMouseButton button : {mbLeft, mbRight, mbMiddle}) {
    for (const Place& place : places) {
      SCOPED_TRACE(testing::Message() << Name(button) << " button released " << place.what);
      ResetScene();
      const TPoint at = place.at(app);
      bool released = false;
      atPoll = [&](int) {
        if (released || FramesDone() != kReleasedInFrame) return;
        released = true;
        app.backend.PointerMove(at.x, at.y);
        app.backend.Release(at.x, at.y, button);
      };
      PressGo(button);  // returns when the loop ends
      atPoll = nullptr;
      EXPECT_FALSE(running);
      EXPECT_EQ(FramesDone(), kReleasedInFrame + 1) << "the loop ran on after the release";
      EXPECT_EQ(app.form->HeldButtons(), 0u);
      EXPECT_FALSE(app.backend.PointerCaptured());
      // Raised under the pointer; off GO its light goes out with the release.
      EXPECT_EQ(LookOnScreen(app, app.form->GObutton), place.onGo ? "raised" : "flat grey");

      // The next click goes where it is made.
      app.Click(app.form->resetBtn);
      EXPECT_EQ(FramesDone(), 0) << "the click on reset went elsewhere";
    }
  }
}

}  // namespace
