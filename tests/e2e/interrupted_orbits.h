#pragma once
// Orbits cut short by reset, the mode box and a ratio, each after GO was
// held long enough to move the circle a good way. Each interruption puts the
// circle back at its start, so the screen after them does not depend on how
// far the circle got: the end-to-end tests compare it with the in-process
// rendering of the same actions.

#include <string>
#include <vector>

#include "tests/e2e/x_session.h"

namespace e2e {

// Does it, and returns the actions for orvandel_snapshot that give the same
// window.
inline std::vector<std::string> InterruptOrbits(Session& s) {
  std::vector<std::string> done;
  const auto hold = [&] {
    s.Move(Where("GObutton"));
    s.Down();
    Sleep(0.4);
    s.Up();
    // Until the loop has ended, a click would land in its wait, and the
    // frame it finishes would move the circle on after a reset.
    EXPECT_TRUE(s.WaitUntilIdle(kSanitized ? 60 : 30)) << "still animating after the release";
    done.insert(done.end(), {"move:GObutton", "click:GObutton"});
  };
  const auto click = [&](const std::string& target) {
    s.Move(Where(target));
    s.Down();
    s.Up();
    done.insert(done.end(), {"move:" + target, "click:" + target});
  };
  hold();
  click("resetBtn");
  hold();
  click("modebox");
  hold();
  click("ratiogroup/3");
  return done;
}

}  // namespace e2e
