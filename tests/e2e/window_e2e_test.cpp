// The real window on an X server: start-up, first picture, repaint after
// being covered, resizing, and the window manager's close.

#include "tests/e2e/idle_or_holding_go.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

constexpr std::uint32_t kBlack = 0x000000, kGray = 0x808080, kBlue = 0x0000FF, kBtnFace = 0xD4D0C8;
// The centre of the drawing area, in the client area.
constexpr int kCentreX = kPaintBox.x + 305, kCentreY = kPaintBox.y + 305;

// The cycle counter is calibrated for half a second before any window
// exists, so nothing of the program reaches the X server before then.
TEST(Startup, WindowAppearsNoEarlierThanHalfASecondAfterStart) {
  Session s;
  s.Start();
  ASSERT_GE(s.FirstWindowCreatedAfter(), 0) << "the window's creation was not seen";
  EXPECT_GE(s.FirstWindowCreatedAfter(), 0.5);
  EXPECT_GE(s.WindowMappedAfter(), s.FirstWindowCreatedAfter());
  RecordProperty("created_after_ms", static_cast<int>(s.FirstWindowCreatedAfter() * 1000));
  RecordProperty("mapped_after_ms", static_cast<int>(s.WindowMappedAfter() * 1000));
  std::printf("window created %.3f s and mapped %.3f s after the start\n", s.FirstWindowCreatedAfter(),
              s.WindowMappedAfter());
  // It is the one window called Orvandel, and a client-area-sized one.
  const CommandResult found = RunCommand({"xdotool", "search", "--name", "^Orvandel$"});
  EXPECT_EQ(found.out, std::to_string(s.WindowId()) + "\n");
  const Image shown = s.Client();
  EXPECT_EQ(shown.width, kClientWidth);
  EXPECT_EQ(shown.height, kClientHeight);
}

class RunningWindow : public testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    s.MoveAway();
    start = Snapshot();
    ASSERT_EQ(start.width, kClientWidth);
  }
  Session s;
  Image start;
};

TEST_F(RunningWindow, ShowsExactlyTheHeadlessRendering) {
  ASSERT_TRUE(s.WaitForClient(start, "start"));
  // The picture itself: outside at "1 : 3", the rolling circle's centre
  // 240 px left of the fixed one and its blue marker pointing right.
  const Image shown = s.Client();
  EXPECT_EQ(shown.At(0, 0), kBtnFace);
  EXPECT_EQ(shown.At(kCentreX, kCentreY), kBlack);
  EXPECT_EQ(shown.At(kCentreX - 240, kCentreY), kBlack);
  EXPECT_EQ(shown.At(kCentreX - 240 + 30, kCentreY), kBlue);
  // GO flat black, the drawing area and the mode box flat grey.
  EXPECT_EQ(shown.At(kGoButton.x + 40, kGoButton.y - 2), kBlack);
  EXPECT_EQ(shown.At(kGoButton.x + 40, kGoButton.y + kGoButton.h + 1), kBlack);
  EXPECT_EQ(shown.At(kPaintBox.x + 300, kPaintBox.y - 1), kGray);
  EXPECT_EQ(shown.At(kModeBox.x - 2, kModeBox.y + 50), kGray);
  // No readout before the first animation frame.
  const Image readout = shown.Crop(kProctimeLabel);
  EXPECT_TRUE(std::all_of(readout.px.begin(), readout.px.end(), [](std::uint32_t p) { return p == kBtnFace; }));
}

TEST_F(RunningWindow, CoveringAndUncoveringLeavesItUnchanged) {
  ASSERT_TRUE(s.WaitForClient(start, "start"));
  // Over most of the drawing area and the column of controls beside it.
  const Box cover{60, 100, 520, 420};
  s.Cover(cover, 0xFF00FF);
  Image covered = start;
  for (int y = cover.y; y < cover.y + cover.h; ++y)
    for (int x = cover.x; x < cover.x + cover.w; ++x) covered.px[static_cast<std::size_t>(y) * covered.width + x] = 0xFF00FF;
  ASSERT_TRUE(s.WaitForClient(covered, "covered"));
  s.Uncover();
  EXPECT_TRUE(s.WaitForClient(start, "uncovered"));
  EXPECT_TRUE(s.ProgramRunning());
}

TEST_F(RunningWindow, SurvivesResizingBelowItsControlsAndBack) {
  ASSERT_TRUE(s.WaitForClient(start, "start"));
  s.Resize(300, 200);
  EXPECT_TRUE(s.WaitForClient(Snapshot({"resize:300,200"}), "small"));
  s.Resize(kClientWidth, kClientHeight);
  EXPECT_TRUE(s.WaitForClient(Snapshot({"resize:300,200", "resize:754,629"}), "restored"));
  // The drawing area shows the same frame as before.
  EXPECT_TRUE(SameImage(s.Client().Crop(kPaintBox), start.Crop(kPaintBox), "drawing area"));
  EXPECT_TRUE(s.ProgramRunning());
}

class WindowManagerClose : public testing::TestWithParam<IdleOrHoldingGo> {};

// The close ends the program, during an animation too, and cleanly. How
// soon is printed; the limits only allow for a busy machine.
TEST_P(WindowManagerClose, EndsTheProgramWithStatusZero) {
  Session s;
  ASSERT_TRUE(StartShowingTheRendering(s));
  if (GetParam().holdingGo) {
    ASSERT_TRUE(HoldGo(s));
  }
  const auto asked = Clock::now();
  s.RequestClose();
  EXPECT_TRUE(s.WaitWindowGone(kSanitized ? 20 : 10)) << "the window is still there";
  const double gone = SecondsSince(asked);
  const int status = s.WaitExit(kSanitized ? 20 : 10);
  const double ended = SecondsSince(asked);
  EXPECT_EQ(status, 0) << "exit status, or -1 if the program had not ended after " << ended << " s";
  RecordProperty("window_gone_ms", static_cast<int>(gone * 1000));
  RecordProperty("exited_ms", static_cast<int>(ended * 1000));
  std::printf("window gone after %.3f s, program ended after %.3f s\n", gone, ended);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowManagerClose,
                         kIdleAndHoldingGo, IdleOrHoldingGoName);

}  // namespace
}  // namespace e2e
