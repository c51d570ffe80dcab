#pragma once
// A test of the frame loop in-process: the whole program on the headless
// backend, with a clock that moves on by a little more than a frame at every
// poll for messages, so that each frame's wait ends after one round of
// messages and a whole orbit runs in a moment. atPoll runs at every poll,
// after the clock moved, with the count of polls so far: the test's hook
// into the loop's wait.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/support/fake_frame_clock.h"
#include "tests/support/headless_app.h"
#include "tests/support/orbit.h"

class FrameLoopTest : public testing::Test {
 protected:
  FrameLoopTest() {
    app.backend.OnPoll = [this] {
      clock.Advance(10'001);
      ++polls;
      if (atPoll) atPoll(polls);
    };
  }

  // Frames drawn since the orbit last started from 0.
  static int FramesDone() { return static_cast<int>(std::lround(scene.orbitAngle / kOrbitStep)); }

  // Presses GO and handles the messages: returns once the loop has ended.
  void PressGo(TMouseButton b = mbLeft) {
    app.Press(app.form->GObutton, b);
    app.Process();
  }
  // Queues GO's release, for the loop's wait to handle.
  void ReleaseGo(TMouseButton b = mbLeft) { app.Release(app.form->GObutton, b); }

  HeadlessApp app;
  FakeFrameClock clock;  // after the app, which puts the real counter in place
  int polls = 0;
  std::function<void(int poll)> atPoll;
};
