// GO held while the window is unmapped and mapped again, or resized far
// down or up, then released: the X server may never deliver the release (an
// unmapped window loses its pointer grab, and a release while it is unmapped
// goes elsewhere). The animation stops all the same, and the next click
// works.

#include <functional>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

constexpr double kPatience = kSanitized ? 120 : 60;  // only a failure waits this long

// Reads the drawing area until `done` says yes, or until the timeout.
bool WaitForDrawing(Session& s, const std::function<bool(const Image&, const Image&)>& done,
                    double gap, double timeout) {
  const auto start = Clock::now();
  Image before = s.Client().Crop(kPaintBox);
  for (;;) {
    Sleep(gap);
    Image now = s.Client().Crop(kPaintBox);
    if (done(before, now)) return true;
    if (SecondsSince(start) > timeout) return false;
    before = std::move(now);
  }
}

struct WindowChange {
  const char* name;
  // Changes the window and releases GO.
  std::function<void(Session&)> changeAndRelease;
};

void PrintTo(const WindowChange& c, std::ostream* os) { *os << c.name; }

class ReleaseWhileTheWindowChanged : public testing::TestWithParam<WindowChange> {};

TEST_P(ReleaseWhileTheWindowChanged, StopsTheAnimationAndTheNextClickWorks) {
  Session s;
  s.Start();
  s.MoveAway();
  const Image start = Snapshot();
  ASSERT_TRUE(s.WaitForClient(start, "start"));
  ASSERT_TRUE(HoldGo(s, 1, kPatience));
  const auto released = Clock::now();
  GetParam().changeAndRelease(s);

  // It stops, short of the whole orbit, and GO is no longer drawn sunken. A
  // busy host can hold the program up for a moment: still means a second
  // without change.
  ASSERT_TRUE(WaitForDrawing(
      s, [](const Image& a, const Image& b) { return a == b; }, 1.0, kPatience))
      << "still animating after the release";
  const double stoppedAfter = SecondsSince(released);
  const Image stopped = s.Client();
  EXPECT_GT(Differing(stopped, Snapshot({"move:GObutton", "down:GObutton"}), {kProctimeLabel}), 0)
      << "the animation ran to the end of the orbit";
  // A repaint after a resize draws it flat.
  EXPECT_FALSE(GoDrawnSunken(stopped)) << "GO is still drawn sunken";
  EXPECT_TRUE(DrawingAreaStaysStill(s, stopped));

  // The next press goes where it is made: reset puts the circle back.
  s.Move(Where("resetBtn"));
  s.Down();
  s.Up();
  EXPECT_TRUE(WaitForDrawing(
      s, [&](const Image&, const Image& b) { return b == start.Crop(kPaintBox); }, 0.05, 10))
      << "the click on reset did not reset the scene";
  EXPECT_TRUE(s.ProgramRunning());
  std::printf("%s: stood still %.2f s after the change and release began\n", GetParam().name,
              stoppedAfter);
}

// The mode box runs no loop: its lost release is found while the program
// waits for input, and the next press goes to the ratio group.
TEST(ReleaseWhileUnmapped, OfTheModeBoxLeavesTheNextPressToItsControl) {
  Session s;
  ASSERT_TRUE(StartShowingTheRendering(s));
  s.Move(Where("modebox"));
  s.Down();
  ASSERT_TRUE(s.WaitForClient(Snapshot({"move:modebox", "down:modebox"}), "mode box held"));
  s.Unmap();
  s.Up();
  s.Map();
  s.Move(Where("ratiogroup/0"));
  s.Down();
  s.Up();
  EXPECT_TRUE(s.WaitForClient(Snapshot({"move:modebox", "down:modebox", "up:modebox",
                                        "move:ratiogroup/0", "click:ratiogroup/0"}),
                              "inside at 1 : 1"));
}

const WindowChange kChanges[] = {
    {"ReleasedWhileUnmapped",
     [](Session& s) {
       s.Unmap();
       s.Up();
       s.Map();
     }},
    {"UnmappedAndMappedThenReleased",
     [](Session& s) {
       s.Unmap();
       s.Map();
       s.Up();
     }},
    {"ResizedToOneByOne",
     [](Session& s) {
       s.Resize(1, 1);
       s.Up();
       s.Resize(kClientWidth, kClientHeight);
     }},
    {"ResizedTo4000By4000",
     [](Session& s) {
       s.Resize(4000, 4000);
       s.Up();
       s.Resize(kClientWidth, kClientHeight);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseWhileTheWindowChanged, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<WindowChange>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
