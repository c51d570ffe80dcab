// The Windows program under Wine on an X server of its own: its first
// picture against the in-process renderings, the mode box, holding GO, and
// the close through WM_CLOSE. Text comes from GDI here and from FreeType in
// the Linux renderings, so text is checked by position and colour against
// those, and pixel for pixel against renderings made with GDI under the same
// Wine (the Windows build of orvandel_snapshot).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "tests/e2e/idle_or_holding_go.h"
#include "tests/e2e/screen_checks.h"
#include "tests/e2e/x_session.h"
#include "tests/wine/wine_e2e_support.h"

namespace e2e {
namespace {

constexpr std::uint32_t kBlack = 0x000000, kGray = 0x808080, kBlue = 0x0000FF;
constexpr int kCentreX = kPaintBox.x + 305, kCentreY = kPaintBox.y + 305;

// Where the form's captions are drawn, each box holding one text and the
// background round it, but no bevel. Only the readout is empty before GO.
struct TextBox {
  const char* what;
  Box box;
  bool mayBeEmpty = false;
};
const TextBox kTextBoxes[] = {
    {"ratio group caption", {12, 160, 70, 17}},
    {"ratio items", {28, 184, 74, 100}},
    {"GO", {kGoButton.x, kGoButton.y, kGoButton.w, kGoButton.h}},
    {"rotations", {8, 358, 60, 20}},
    {"rotation count",
     {kRotationLabel.x + 2, kRotationLabel.y + 2, kRotationLabel.w - 4, kRotationLabel.h - 4}},
    {"reset", {10, 522, 93, 29}},
    {"proctime %", {8, 574, 80, 20}},
    {"readout", {kProctimeLabel.x, kProctimeLabel.y, kProctimeLabel.w, kProctimeLabel.h}, true},
};

std::vector<Box> TextAreas() {
  std::vector<Box> boxes;
  for (const TextBox& t : kTextBoxes) boxes.push_back(t.box);
  return boxes;
}

// The most common colour of an image: the background of a text box.
std::uint32_t Background(const Image& img) {
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t p : img.px) ++counts[p];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < 0; }
  double CentreX() const { return (left + right) / 2.0; }
  double CentreY() const { return (top + bottom) / 2.0; }
};

Ink InkOf(const Image& img, std::uint32_t background) {
  Ink ink;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      if (img.At(x, y) == background) continue;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

// GDI's glyphs differ from FreeType's, so the text is the same where it
// takes only the colours of the rendering's box, and its ink lies about
// where the rendering's does.
void ExpectSameTextPlace(const Image& shown, const Image& expected) {
  for (const TextBox& t : kTextBoxes) {
    SCOPED_TRACE(t.what);
    const Image a = shown.Crop(t.box), b = expected.Crop(t.box);
    std::set<std::uint32_t> allowed(b.px.begin(), b.px.end());
    for (std::uint32_t p : std::set<std::uint32_t>(a.px.begin(), a.px.end())) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%06X", p);
      EXPECT_TRUE(allowed.count(p)) << "colour " << hex << " is not in the rendering";
    }
    const std::uint32_t background = Background(b);
    const Ink inkA = InkOf(a, background), inkB = InkOf(b, background);
    if (!t.mayBeEmpty) {
      EXPECT_FALSE(inkB.Empty()) << "no text in the rendering's box";
    }
    ASSERT_EQ(inkA.Empty(), inkB.Empty());
    if (inkA.Empty()) continue;
    EXPECT_NEAR(inkA.CentreX(), inkB.CentreX(), 3.0);
    EXPECT_NEAR(inkA.CentreY(), inkB.CentreY(), 2.0);
    EXPECT_NEAR(inkA.bottom - inkA.top, inkB.bottom - inkB.top, 3);
  }
}


// Each case runs the program in this run's Wine prefix, on its own X server,
// and ends the Wine server with it.
class Wine : public testing::Test {
 protected:
  void SetUp() override {
    const std::string prefix = UseThisRunsPrefix();
    ASSERT_FALSE(prefix.empty()) << "no Wine prefix in " << WINE_PREFIX_FILE;
    session.emplace();
    session->Start({WINE64, WINDOWS_EXE}, 180);
    if (HasFatalFailure()) return;
    session->MoveAway();
  }
  void TearDown() override {
    session.reset();
    RunCommand({WINESERVER, "-k"}, 30);
  }
  Session& S() { return *session; }

  std::optional<Session> session;
};

TEST_F(Wine, ShowsTheHeadlessRendering) {
  const Image linux = Snapshot();
  ASSERT_EQ(linux.width, kClientWidth);
  // Everything but the text, the drawing area included, pixel for pixel.
  ASSERT_TRUE(S().WaitForClient(linux, "start", TextAreas(), 20));
  std::printf("window mapped %.3f s after the start under Wine\n", S().WindowMappedAfter());
  RecordProperty("mapped_after_ms", static_cast<int>(S().WindowMappedAfter() * 1000));

  // Without a window manager Wine maps the client area alone. The window is
  // centred on the work area (here the whole 1024 x 768 screen): the frame's
  // sides are equally wide, and the caption lies above the client area.
  const std::string id = std::to_string(S().WindowId());
  const CommandResult geometry = RunCommand({"xdotool", "getwindowgeometry", id});
  int x = -1, y = -1;
  const auto at = geometry.out.find("Position: ");
  ASSERT_NE(at, std::string::npos) << geometry.out;
  ASSERT_EQ(std::sscanf(geometry.out.c_str() + at, "Position: %d,%d", &x, &y), 2);
  EXPECT_EQ(x, (1024 - kClientWidth) / 2);
  EXPECT_GT(y, (768 - kClientHeight) / 2);
  EXPECT_LT(y, (768 - kClientHeight) / 2 + 40);
  // Wine hands the window's icon to X: the program's own artwork, with the
  // blue rim and the red radius of the rolling circle.
  const CommandResult icon = RunCommand({"xprop", "-id", id, "-notype", "32x", "_NET_WM_ICON"});
  EXPECT_NE(icon.out.find("0xff0000e0"), std::string::npos) << "not the program's icon";
  EXPECT_NE(icon.out.find("0xffc80000"), std::string::npos) << "not the program's icon";
  const Image shown = S().Client();
  EXPECT_TRUE(SameImage(shown.Crop(kPaintBox), linux.Crop(kPaintBox), "drawing area"));

  // The bevels: GO flat black, the drawing area, the mode box and the
  // rotation count flat grey; the picture outside at "1 : 3".
  ExpectRing(shown, kGoButton, kBlack, kBlack);
  ExpectRing(shown, kPaintBox, kGray, kGray);
  ExpectRing(shown, kModeBox, kGray, kGray);
  EXPECT_EQ(shown.At(kCentreX - 240, kCentreY), kBlack);
  EXPECT_EQ(shown.At(kCentreX - 240 + 30, kCentreY), kBlue);
  // The mode box's outside icon: nothing near its top edge.
  EXPECT_FALSE(BlackInColumn(shown, kModeBox.x + 50, kModeBox.y + 3, kModeBox.y + 25));
  EXPECT_TRUE(SameImage(shown.Crop(kModeBox), linux.Crop(kModeBox), "mode box"));

  ExpectSameTextPlace(shown, linux);
  // With GDI's text on both sides, the whole client area is the rendering.
  EXPECT_TRUE(SameImage(shown, Windows().Snapshot(), "start with GDI text"));
}

TEST_F(Wine, ModeBoxPressSwitchesToInside) {
  ASSERT_TRUE(S().WaitForClient(Snapshot(), "start", TextAreas(), 20));
  S().Move(Where("modebox"));
  S().Down();
  S().Up();
  const Image linux = Snapshot({"click:modebox"});
  ASSERT_TRUE(S().WaitForClient(linux, "inside", TextAreas()));
  const Image shown = S().Client();
  // The inside icon's circle of radius 45 reaches 5 px from the top; the
  // rolling circle 200 px left of the centre, its marker pointing left.
  EXPECT_TRUE(BlackInColumn(shown, kModeBox.x + 50, kModeBox.y + 3, kModeBox.y + 8));
  EXPECT_EQ(shown.At(kCentreX - 200, kCentreY), kBlack);
  EXPECT_EQ(shown.At(kCentreX - 200 - 50, kCentreY), kBlue);
  ExpectSameTextPlace(shown, linux);
}

// The ratio group has the focus at the start; the arrow keys move its
// choice. Wine takes keys for the window under the pointer.
TEST_F(Wine, ArrowKeysMoveTheRatioChoice) {
  ASSERT_TRUE(S().WaitForClient(Snapshot(), "start", TextAreas(), 20));
  S().Move(60, 460);
  RunCommand({"xdotool", "key", "Down"});
  const Image oneToFour = Snapshot({"click:ratiogroup/3"});
  ASSERT_TRUE(S().WaitForArea(kPaintBox, oneToFour, "1 : 4", 10));
  RunCommand({"xdotool", "key", "Up", "Up"});
  const Image oneToTwo = Snapshot({"click:ratiogroup/1"});
  ASSERT_TRUE(S().WaitForArea(kPaintBox, oneToTwo, "1 : 2", 10));
}

TEST_F(Wine, HoldingGoAnimatesAndReleasingStops) {
  ASSERT_TRUE(S().WaitForClient(Snapshot(), "start", TextAreas(), 20));
  const std::vector<std::string> captions = ReadoutCaptions();
  const std::vector<Image> readouts = Windows().LabelTable("proctimelabel", captions);
  ASSERT_EQ(readouts.size(), captions.size());
  S().Move(Where("GObutton"));

  const auto t0 = Clock::now();
  S().Down();
  const double pressed = SecondsSince(t0) / 2;  // midway through the command
  Sleep(0.3);
  const Image during = S().Client();
  while (SecondsSince(t0) < pressed + 1.0) Sleep(0.01);
  const double t2 = SecondsSince(t0);
  S().Up();
  const double released = (t2 + SecondsSince(t0)) / 2;
  const Image still = S().WaitUntilStill(0.3);
  EXPECT_NE(during.Crop(kPaintBox), still.Crop(kPaintBox)) << "the animation did not run on";
  // The frame is that of the same hold rendered in-process, released at the
  // frame the rolling circle's place says, give or take a step or two.
  const int estimate = FrameOnScreen(still);
  int frame = -1;
  for (int k : {estimate, estimate - 1, estimate + 1, estimate - 2, estimate + 2}) {
    if (k < 0) continue;
    const Image rendered = Snapshot({"hold:GObutton:" + std::to_string(k)});
    if (still.Crop(kPaintBox) == rendered.Crop(kPaintBox)) {
      frame = k;
      break;
    }
  }
  ASSERT_GT(frame, 0)
      << "no rendering near frame " << estimate << " matches the drawing area: "
      << SameImage(still.Crop(kPaintBox),
                   Snapshot({"hold:GObutton:" + std::to_string(estimate)}).Crop(kPaintBox),
                   "released frame")
             .message();

  // Released, it stays on that frame.
  Sleep(0.3);
  EXPECT_TRUE(SameImage(S().Client().Crop(kPaintBox), still.Crop(kPaintBox), "after release"));

  // A second hold, for readings of the readout: each shows the drawing
  // time of one frame.
  std::vector<double> percents;
  S().Down();
  const auto t3 = Clock::now();
  while (SecondsSince(t3) < 3) {
    const int i = WhichCaption(S().Client().Crop(kProctimeLabel), readouts);
    if (i > 0) percents.push_back(std::atof(captions[static_cast<std::size_t>(i)].c_str()));
  }
  S().Up();
  EXPECT_FALSE(percents.empty()) << "the readout showed no caption of the table";

  const double held = released - pressed;
  std::sort(percents.begin(), percents.end());
  const double median = percents.empty() ? -1 : percents[percents.size() / 2];
  std::printf(
      "held %.3f s: %d frames, %.1f frames per second; readout median %.1f %% (%.0f us)"
      " of %zu readings\n",
      held, frame, frame / held, median, median * 100, percents.size());
  RecordProperty("frames_per_second", static_cast<int>(std::lround(frame / held)));
  RecordProperty("readout_median_us", static_cast<int>(std::lround(median * 100)));
}

class WineClose : public Wine, public testing::WithParamInterface<IdleOrHoldingGo> {};

TEST_P(WineClose, WmCloseEndsTheProgramWithStatusZero) {
  ASSERT_TRUE(S().WaitForClient(Snapshot(), "start", TextAreas(), 20));
  if (GetParam().holdingGo) {
    ASSERT_TRUE(HoldGo(S()));
  }
  const CommandResult posted = RunCommand({WINE64, WINDOWS_POST_CLOSE, "Orvandel"}, 60);
  ASSERT_EQ(posted.status, 0) << "post_close found no window called Orvandel";
  EXPECT_TRUE(S().WaitWindowGone(10)) << "the window is still there";
  EXPECT_EQ(S().WaitExit(10), 0) << "exit status, or -1 if the program had not ended";
}

INSTANTIATE_TEST_SUITE_P(Cases, WineClose,
                         kIdleAndHoldingGo, IdleOrHoldingGoName);

}  // namespace
}  // namespace e2e
