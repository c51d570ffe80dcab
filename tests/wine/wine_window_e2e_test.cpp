// The Windows program under Wine as a Windows user handles its window: the
// window menu (Alt+Space) taking the pointer during a hold of GO and
// minimising the window, sizing the window by its frame, and a 192-dpi
// desktop. Wine draws
// the frame itself for the copy named orvandel_framed.exe (the prefix runs
// it unmanaged), so the frame and the minimise work as on Windows with no
// window manager; the client area lies inside that X window, found by the
// first picture. Pictures are compared pixel for pixel with the renderings
// made with GDI under the same Wine.

#include <filesystem>
#include <optional>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/x_session.h"
#include "tests/wine/wine_e2e_support.h"

namespace e2e {
namespace {

constexpr double kPatience = 30;  // only a failure waits this long

void Key(const std::string& keys) { RunCommand({"xdotool", "key", keys}); }

// Where `first` lies in `window`, near its top-left corner (under a frame
// and a caption).
std::optional<Point> Find(const Image& window, const Image& first) {
  for (int oy = 0; oy < 80 && oy + first.height <= window.height; ++oy) {
    for (int ox = 0; ox < 20 && ox + first.width <= window.width; ++ox) {
      int x = 0;
      while (x < first.width && window.At(ox + x, oy) == first.At(x, 0)) ++x;
      if (x == first.width && window.Crop({ox, oy, first.width, first.height}) == first)
        return Point{ox, oy};
    }
  }
  return std::nullopt;
}

// Each case runs the program in this run's Wine prefix on its own X server.
class WineWindow : public testing::Test {
 public:
  Session& S() { return *session; }

 protected:
  void SetUp() override {
    prefix_ = UseThisRunsPrefix();
    ASSERT_FALSE(prefix_.empty()) << "no Wine prefix in " << WINE_PREFIX_FILE;
  }
  void TearDown() override {
    session.reset();
    RunCommand({WINESERVER, "-k"}, 30);
  }
  // Runs `wine reg` on the prefix; true when it succeeded.
  bool Reg(const std::vector<std::string>& args) {
    std::vector<std::string> argv{WINE64, "reg"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, 60).status == 0;
  }

  std::string prefix_;
  std::optional<Session> session;
};

// The program with a frame that Wine draws; positions are in the client
// area.
class WineFramed : public WineWindow {
 protected:
  void SetUp() override {
    WineWindow::SetUp();
    if (HasFatalFailure()) return;
    const auto framed = std::filesystem::path(prefix_).parent_path() / "orvandel_framed.exe";
    std::filesystem::copy_file(WINDOWS_EXE, framed,
                               std::filesystem::copy_options::overwrite_existing);
    session.emplace();
    S().Start({WINE64, framed.string()}, 180);
    if (HasFatalFailure()) return;
    S().MoveAway();
    start_ = Windows().Snapshot();
    const auto began = Clock::now();
    std::optional<Point> at;
    while (!(at = Find(S().Client(), start_)) && SecondsSince(began) < kPatience) Sleep(0.1);
    ASSERT_TRUE(at) << "the start picture did not show inside the framed window";
    client_ = *at;
  }
  void Move(Point p) { S().Move({client_.x + p.x, client_.y + p.y}); }
  Image Client(int width = kClientWidth, int height = kClientHeight) {
    return S().Client().Crop({client_.x, client_.y, width, height});
  }
  // Holds GO until the drawing area moves.
  testing::AssertionResult HoldGo() {
    Move(Where("GObutton"));
    S().Down();
    const auto began = Clock::now();
    Image before = Client().Crop(kPaintBox);
    while (SecondsSince(began) < kPatience) {
      Sleep(0.05);
      Image now = Client().Crop(kPaintBox);
      if (now != before) return testing::AssertionSuccess();
      before = std::move(now);
    }
    return testing::AssertionFailure() << "GO held, but the animation is not running";
  }
  // Reads the drawing area until it stays the same for half a second.
  Image WaitUntilStill() {
    const auto began = Clock::now();
    Image before = Client();
    for (;;) {
      Sleep(0.5);
      Image now = Client();
      if (now.Crop(kPaintBox) == before.Crop(kPaintBox) || SecondsSince(began) > kPatience)
        return now;
      before = std::move(now);
    }
  }

  Image start_;
  Point client_;
};

// The window menu (Alt+Space) takes the pointer during a hold of GO, and
// the window is minimised from it; the release comes while it is minimised,
// never to GO. Once the window is restored the hold has ended all the same:
// the drawing area stands still short of the orbit's end, GO is drawn up,
// and the next click goes where it is made.
TEST_F(WineFramed, MinimisedFromTheWindowMenuDuringAHoldEndsTheHold) {
  ASSERT_TRUE(HoldGo());
  // The menu opens over the client area's top-left corner.
  const Box corner{0, 0, 120, 120};
  const Image before = Client().Crop(corner);
  Key("alt+space");
  const auto pressed = Clock::now();
  while (Client().Crop(corner) == before && SecondsSince(pressed) < 10) Sleep(0.05);
  ASSERT_TRUE(Client().Crop(corner) != before) << "Alt+Space opened no window menu";
  Key("n");  // Minimize
  Sleep(0.5);
  S().Up();
  Sleep(0.5);
  ASSERT_EQ(RunCommand({WINE64, WINDOWS_WINDOW_COMMAND, "Orvandel", "restore"}, 60).status, 0);

  const Image stopped = WaitUntilStill();
  EXPECT_TRUE(SameImage(stopped.Crop(kPaintBox), Client().Crop(kPaintBox), "still"))
      << "still animating";
  EXPECT_GT(Differing(stopped.Crop(kPaintBox),
                      Windows().Snapshot({"move:GObutton", "down:GObutton"}).Crop(kPaintBox)),
            0)
      << "the animation ran to the end of the orbit";
  EXPECT_FALSE(GoDrawnSunken(stopped)) << "GO is still drawn sunken";

  Move(Where("resetBtn"));
  S().Down();
  S().Up();
  const auto clicked = Clock::now();
  while (Client().Crop(kPaintBox) != start_.Crop(kPaintBox) && SecondsSince(clicked) < 10)
    Sleep(0.05);
  EXPECT_TRUE(SameImage(Client().Crop(kPaintBox), start_.Crop(kPaintBox), "after reset"))
      << "the click on reset did not reset the scene";
}

// Wine's own sizing loop shows the window's full contents while the frame
// is dragged (DragFullWindows, set in the prefix): the client area is the
// form at its new size at once, with no black, while the button is down.
TEST_F(WineFramed, SizingByTheFrameShowsTheFormWhileTheButtonIsDown) {
  const Image window = S().Client();
  const int frameWidth = window.width - kClientWidth, frameHeight = window.height - kClientHeight;
  S().Move({window.width - 2, window.height - 2});  // the bottom-right corner
  S().Down();
  for (int step = 1; step <= 5; ++step) {
    S().Move({window.width - 2 + 20 * step, window.height - 2 + 16 * step});
    Sleep(0.1);
  }
  // The new size, as the window has it; the picture the form draws there.
  const auto began = Clock::now();
  Image grown;
  int width = 0, height = 0;
  bool same = false;
  while (!same && SecondsSince(began) < kPatience) {
    Sleep(0.1);
    grown = S().Client();
    width = grown.width - frameWidth, height = grown.height - frameHeight;
    if (width <= kClientWidth || height <= kClientHeight) continue;
    same = grown.Crop({client_.x, client_.y, width, height}) ==
           Windows().Snapshot({"resize:" + std::to_string(width) + "," + std::to_string(height)});
  }
  EXPECT_GT(width, kClientWidth) << "the frame did not move";
  EXPECT_TRUE(SameImage(
      grown.Crop({client_.x, client_.y, width, height}),
      Windows().Snapshot({"resize:" + std::to_string(width) + "," + std::to_string(height)}),
      "inside the sizing loop"));
  S().Up();
  std::printf("grown to %d x %d within the sizing loop\n", width, height);
}

// A 192-dpi desktop (LogPixels, which Wine 8 reads from the user's
// Control Panel\Desktop): the window at 2x, each pixel of the 1x picture
// shown 2 x 2 times, and the controls where they are shown.
class WineAt192Dpi : public WineWindow {
 protected:
  void SetUp() override {
    WineWindow::SetUp();
    if (HasFatalFailure()) return;
    // After the server: Wine's desktop, started with the first Wine program,
    // takes the display that program finds.
    session.emplace(ServerOptions{1920, 1440, 24, ""});
    ASSERT_TRUE(Reg({"add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                     "/d", "192", "/f"}));
    S().Start({WINE64, WINDOWS_EXE}, 180);
    if (HasFatalFailure()) return;
    S().MoveAway();
  }
  void TearDown() override {
    if (session) Reg({"delete", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/f"});
    WineWindow::TearDown();
  }
};

// The screen's 2x readout as the 1x picture it repeats.
Image HalfOf(const Image& img) {
  Image out;
  out.width = img.width / 2;
  out.height = img.height / 2;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.px.push_back(img.At(2 * x, 2 * y));
  return out;
}

Box Doubled(Box b) { return {2 * b.x, 2 * b.y, 2 * b.w, 2 * b.h}; }

TEST_F(WineAt192Dpi, ShowsEveryPixelTwiceEachWayAndAnswersOnTheDoubledControls) {
  ASSERT_TRUE(S().WaitForClient(Repeated(Windows().Snapshot(), 2), "start at 2x"));
  EXPECT_EQ(S().Client().width, 1508);
  EXPECT_EQ(S().Client().height, 1258);

  // A press on the mode box's doubled rectangle switches to inside.
  const Point modebox = Where("modebox");
  S().Move({2 * modebox.x, 2 * modebox.y});
  S().Down();
  S().Up();
  ASSERT_TRUE(S().WaitForClient(Repeated(Windows().Snapshot({"click:modebox"}), 2),
                                "mode box pressed at 2x"));

  // Holding GO's doubled rectangle animates; the readout, read while it
  // does, shows each frame's drawing time at 2x; the release stops it.
  const std::vector<std::string> captions = ReadoutCaptions();
  const std::vector<Image> readouts = Windows().LabelTable("proctimelabel", captions);
  ASSERT_TRUE(HoldGo(S(), 2));
  std::vector<double> percents;
  const auto began = Clock::now();
  while (SecondsSince(began) < 2) {
    const int i = WhichCaption(HalfOf(S().Client().Crop(Doubled(kProctimeLabel))), readouts);
    if (i > 0) percents.push_back(std::atof(captions[static_cast<std::size_t>(i)].c_str()));
  }
  S().Up();
  const Image still = S().WaitUntilStill(0.3);
  Sleep(0.3);
  EXPECT_EQ(still, S().Client()) << "the animation goes on after the release";
  EXPECT_FALSE(GoDrawnSunken(HalfOf(still))) << "GO is still drawn sunken";
  ASSERT_FALSE(percents.empty()) << "the readout showed no caption of the table";
  std::sort(percents.begin(), percents.end());
  const double median = percents[percents.size() / 2];
  std::printf("at 2x: readout median %.1f %% (%.0f us) of %zu readings\n", median, median * 100,
              percents.size());
  RecordProperty("readout_median_us_at_2x", static_cast<int>(std::lround(median * 100)));
}

}  // namespace
}  // namespace e2e
