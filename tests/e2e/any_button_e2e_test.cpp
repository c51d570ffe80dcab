// GO held with the right or the middle button of the real pointer, moved off
// and released elsewhere: the press captured the pointer for GO, so the
// release reaches it and the animation stops there, short of the orbit's end.

#include <string>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

constexpr double kPatience = kSanitized ? 120 : 60;  // only a failure waits this long

struct ButtonCase {
  const char* name;
  int button;          // X's number: 2 is the middle button, 3 the right
  const char* target;  // where the release is made, for Where(); empty: the background
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// Between GO and the label below it: the form's own background.
constexpr Point kBackground{kGoButton.x + kGoButton.w / 2, kGoButton.y + kGoButton.h + 10};

class GoHeldWithAnotherButton : public testing::TestWithParam<ButtonCase> {};

TEST_P(GoHeldWithAnotherButton, StopsWhenReleasedOffGo) {
  const ButtonCase& c = GetParam();
  const std::string button = std::to_string(c.button);
  Session s;
  ASSERT_TRUE(StartShowingTheRendering(s));
  s.Move(Where("GObutton"));
  RunCommand({"xdotool", "mousedown", button});
  ASSERT_TRUE(s.WaitUntilMoving(kPaintBox, kPatience)) << "GO held, but the animation is not running";
  s.Move(*c.target ? Where(c.target) : kBackground);
  RunCommand({"xdotool", "mouseup", button});

  // The loop has ended once the program sleeps between events; had the
  // release gone elsewhere, that would be at the end of the orbit.
  ASSERT_TRUE(s.WaitUntilIdle(kPatience)) << "still busy after the release";
  const Image stopped = s.Client();
  const Image wholeOrbit = Snapshot({"move:GObutton", "down:GObutton"});
  EXPECT_GT(Differing(stopped.Crop(kPaintBox), wholeOrbit.Crop(kPaintBox)), 0)
      << "the animation ran on to the end of the orbit";
  EXPECT_FALSE(GoDrawnSunken(stopped)) << "GO is still drawn sunken";
  EXPECT_TRUE(DrawingAreaStaysStill(s, stopped));
}

const ButtonCase kButtons[] = {
    {"RightReleasedOnTheBackground", 3, ""},
    {"MiddleReleasedOnReset", 2, "resetBtn"},
};

INSTANTIATE_TEST_SUITE_P(Cases, GoHeldWithAnotherButton, testing::ValuesIn(kButtons),
                         [](const testing::TestParamInfo<ButtonCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
