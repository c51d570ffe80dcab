// The controls under the real pointer: GO's hover look, the mode box and
// the ratio choice, each compared with the same input rendered in-process
// and checked at pixels that tell the states apart.

#include <functional>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGray = 0x808080, kBlue = 0x0000FF;
constexpr std::uint32_t kBtnFace = 0xD4D0C8, kLightYellow = 0xFFFFC0;
constexpr int kCentreX = kPaintBox.x + 305, kCentreY = kPaintBox.y + 305;


struct PointerCase {
  const char* name;
  // orvandel_snapshot's actions, done for real with xdotool.
  std::vector<std::string> actions;
  std::function<void(const Image&)> check;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerInput : public testing::TestWithParam<PointerCase> {};

TEST_P(PointerInput, ScreenShowsTheHeadlessRendering) {
  const PointerCase& c = GetParam();
  Session s;
  ASSERT_TRUE(StartShowingTheRendering(s));
  for (const std::string& action : c.actions) {
    const auto colon = action.find(':');
    const std::string verb = action.substr(0, colon);
    s.Move(Where(action.substr(colon + 1)));
    if (verb == "click") {
      s.Down();
      s.Up();
    }
  }
  ASSERT_TRUE(s.WaitForClient(Snapshot(c.actions), c.name));
  c.check(s.Client());
}

const PointerCase kPointerCases[] = {
    {"HoverGo",
     {"move:GObutton"},
     [](const Image& img) {
       // Raised: white top and left, black bottom and right; the ring's
       // top-right corner in the top colour, bottom-left in the bottom one.
       ExpectRing(img, kGoButton, kWhite, kBlack);
       EXPECT_EQ(img.At(6, 310), kWhite);
       EXPECT_EQ(img.At(106, 310), kWhite);
       EXPECT_EQ(img.At(6, 338), kBlack);
       EXPECT_EQ(img.At(106, 338), kBlack);
       EXPECT_EQ(img.At(kGoButton.x + 2, kGoButton.y + 2), kLightYellow);
       EXPECT_EQ(img.At(kGoButton.x + kGoButton.w - 3, kGoButton.y + kGoButton.h - 3), kLightYellow);
     }},
    {"LeaveGoForTheBackground",
     {"move:GObutton", "move:60,460"},
     [](const Image& img) {
       ExpectRing(img, kGoButton, kGray, kGray);
       EXPECT_EQ(img.At(kGoButton.x + 2, kGoButton.y + 2), kBtnFace);
     }},
    {"ModeBoxClickedRollsInside",
     {"click:modebox"},
     [](const Image& img) {
       ExpectRing(img, kModeBox, kGray, kGray);
       // The inside icon's circle of radius 45 reaches 5 px from the top;
       // the outside icon's largest circle stays 30 px below it.
       EXPECT_TRUE(BlackInColumn(img, kModeBox.x + 50, kModeBox.y + 3, kModeBox.y + 8));
       // Inside at "1 : 3": the rolling circle's centre 200 px left of the
       // fixed one, its marker pointing left to the fixed circle.
       EXPECT_EQ(img.At(kCentreX - 200, kCentreY), kBlack);
       EXPECT_EQ(img.At(kCentreX - 200 - 50, kCentreY), kBlue);
     }},
    {"ModeBoxClickedTwiceRollsOutsideAgain",
     {"click:modebox", "click:modebox"},
     [](const Image& img) {
       EXPECT_FALSE(BlackInColumn(img, kModeBox.x + 50, kModeBox.y + 3, kModeBox.y + 25));
       EXPECT_EQ(img.At(kCentreX - 240, kCentreY), kBlack);
       EXPECT_EQ(img.At(kCentreX - 240 + 30, kCentreY), kBlue);
     }},
    {"RatioOneToOne",
     {"click:ratiogroup/0"},
     [](const Image& img) {
       // Outside at "1 : 1": both radii 100, the centres 200 px apart.
       EXPECT_EQ(img.At(kCentreX - 200, kCentreY), kBlack);
       EXPECT_EQ(img.At(kCentreX - 200 + 50, kCentreY), kBlue);
       EXPECT_TRUE(BlackInColumn(img, kCentreX, kCentreY - 101, kCentreY - 98));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, PointerInput, testing::ValuesIn(kPointerCases),
                         [](const testing::TestParamInfo<PointerCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
