// The window on other screens and when things go wrong under it: a high-dpi
// X screen, other depths, no display, no fonts, signals, a window destroyed
// by another client and an X server that dies.

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/e2e/idle_or_holding_go.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

// Bounds for ending that show the program reacts at once rather than hanging
// or waiting out a timeout, with room for a machine busy with other work
// (the goals are 0.5 s, 1 s and 2 s; the README gives the times measured,
// which both builds print). Checked in the release build only: the
// sanitizers' leak check at exit takes seconds on a loaded machine.
constexpr double kSignalExit = 5;
constexpr double kLostDisplayExit = 5;
constexpr double kNoDisplayExit = 10;  // from the start, the timer's calibration included

// One line on stderr, the program's own, saying what is asked.
testing::AssertionResult OneLineSaying(const std::string& text, const std::string& what) {
  const std::vector<std::string> lines = Lines(text);
  if (lines.size() == 1 && lines[0].rfind("orvandel: ", 0) == 0 &&
      lines[0].find(what) != std::string::npos)
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "expected one line \"orvandel: ..." << what << "...\", got:\n"
         << text;
}

Point Times(Point p, int k) { return {p.x * k, p.y * k}; }

TEST(HighDpi, XftDpi192ShowsEveryPixelTwiceEachWay) {
  Session s({1920, 1440, 24, "Xft.dpi: 192"});
  s.Start();
  s.MoveAway();
  const Image start = Snapshot();
  ASSERT_TRUE(s.WaitForClient(Repeated(start, 2), "start at 2x"));
  EXPECT_EQ(s.Client().width, 1508);
  EXPECT_EQ(s.Client().height, 1258);
  // Still centred on the screen.
  const CommandResult info = RunCommand({"xwininfo", "-id", std::to_string(s.WindowId())});
  EXPECT_NE(info.out.find("Absolute upper-left X:  206"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Absolute upper-left Y:  91"), std::string::npos) << info.out;

  // A press on the mode box's doubled rectangle switches to inside.
  s.Move(Times(Where("modebox"), 2));
  s.Down();
  s.Up();
  ASSERT_TRUE(s.WaitForClient(Repeated(Snapshot({"click:modebox"}), 2), "mode box pressed at 2x"));

  // Holding GO's doubled rectangle animates; releasing stops it.
  ASSERT_TRUE(HoldGo(s, 2));
  s.Up();
  const Image still = s.WaitUntilStill();
  Sleep(0.2);
  EXPECT_EQ(still, s.Client()) << "the animation goes on after the release";
  EXPECT_TRUE(s.ProgramRunning());
}

TEST(NoDisplay, DisplayAtNoServerEndsWithTheMessage) {
  // A display number nobody serves.
  std::string display;
  for (int n = 900; n < 1000 && display.empty(); ++n) {
    const std::string number = std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::path("/tmp/.X11-unix") / ("X" + number)))
      display = ":" + number;
  }
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  const auto start = Clock::now();
  const CommandResult r = RunCommand({"sh", "-c", std::string(ORVANDEL_EXE) + " 2>&1"}, 20);
  const double took = SecondsSince(start);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(OneLineSaying(r.out, "no X server answers at DISPLAY=" + display));
  if (!kSanitized) {
    EXPECT_LT(took, kNoDisplayExit);
  }
  RecordProperty("exit_ms", static_cast<int>(took * 1000));
  std::printf("ended after %.3f s: %s", took, r.out.c_str());
}

// The window's width and height as the server has them.
Point WindowSize(Session& s) {
  const CommandResult info = RunCommand({"xwininfo", "-id", std::to_string(s.WindowId())});
  Point size{-1, -1};
  const auto w = info.out.find("Width: "), h = info.out.find("Height: ");
  if (w != std::string::npos) size.x = std::atoi(info.out.c_str() + w + 7);
  if (h != std::string::npos) size.y = std::atoi(info.out.c_str() + h + 8);
  return size;
}

// With no window manager to keep the maximum size, another client can make
// the window any size; the program brings it back and draws on.
TEST(WindowSize, FarBeyondTheMaximumComesBackAndOneByOneAndBackStillShowsThePicture) {
  Session s;
  ASSERT_TRUE(StartShowingTheRendering(s));
  s.Resize(20000, 20000);
  const auto start = Clock::now();
  Point size = WindowSize(s);
  while ((size.x > 8192 || size.y > 8192) && SecondsSince(start) < 20) {
    Sleep(0.1);
    size = WindowSize(s);
  }
  EXPECT_LE(size.x, 8192);
  EXPECT_LE(size.y, 8192);
  std::printf("20000 x 20000 came back to %d x %d after %.3f s\n", size.x, size.y,
              SecondsSince(start));
  // A repaint of 8192 x 8192 takes a while; then 1 x 1 and back.
  const auto small = Clock::now();
  s.Resize(1, 1);
  Sleep(0.2);
  s.Resize(kClientWidth, kClientHeight);
  EXPECT_TRUE(s.WaitForClient(Snapshot({"resize:1,1", "resize:754,629"}), "back to its size", {},
                              kSanitized ? 90 : 30));
  std::printf("back at its size, picture shown, %.3f s later\n", SecondsSince(small));
  EXPECT_TRUE(s.ProgramRunning()) << s.ProgramStderr();
}

struct DepthCase {
  const char* name;
  int depth;
};
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }
class OtherDepth : public testing::TestWithParam<DepthCase> {};

// Either the exact picture in the screen's format, or one line and exit 1.
TEST_P(OtherDepth, ShowsThePictureOrRefusesInOneLine) {
  Session s({1024, 768, GetParam().depth, ""});
  const bool shown = s.Launch(kSanitized ? 30 : 10);
  if (!shown) {
    EXPECT_EQ(s.WaitExit(kSanitized ? 10 : 3), 1);
    EXPECT_TRUE(
        OneLineSaying(s.ProgramStderr(), "depth of " + std::to_string(GetParam().depth) + " bits"));
    std::printf("refused: %s", s.ProgramStderr().c_str());
    return;
  }
  s.MoveAway();
  const Image screen = s.Client();
  ASSERT_GT(screen.width, 0);
  EXPECT_TRUE(s.WaitForClient(InScreenFormat(Snapshot(), screen), "start"));
  std::printf("shown at %d-%d-%d bits a channel\n", screen.redBits, screen.greenBits,
              screen.blueBits);
}

INSTANTIATE_TEST_SUITE_P(Depths, OtherDepth,
                         testing::Values(DepthCase{"Eight", 8}, DepthCase{"Thirty", 30}),
                         [](const testing::TestParamInfo<DepthCase>& info) {
                           return info.param.name;
                         });

TEST(Fonts, NoFontAtAllWarnsPerFamilyAndRuns) {
  const std::string conf = testing::TempDir() + "orvandel-no-fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  Session s;
  s.Start();
  Sleep(1.0);
  EXPECT_TRUE(s.ProgramRunning());
  const std::vector<std::string> lines = Lines(s.ProgramStderr());
  // One line for each family the window asks for, Arial among them.
  ASSERT_FALSE(lines.empty()) << "no warning";
  const std::string prefix = "orvandel: warning: no font found for the family \"";
  std::set<std::string> families;
  for (const std::string& line : lines) {
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const std::string family =
        line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
    EXPECT_TRUE(families.insert(family).second) << "named twice: " << family;
  }
  EXPECT_EQ(families.count("Arial"), 1u) << s.ProgramStderr();
  unsetenv("FONTCONFIG_FILE");
}

struct SignalCase {
  const char* name;
  int signal;
  bool holdingGo;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
class Signal : public testing::TestWithParam<SignalCase> {};

TEST_P(Signal, EndsTheProgramWithStatusZero) {
  Session s;
  ASSERT_TRUE(StartShowingTheRendering(s));
  if (GetParam().holdingGo) {
    ASSERT_TRUE(HoldGo(s));
  }
  const auto sent = Clock::now();
  s.SignalProgram(GetParam().signal);
  const int status = s.WaitExit(10);
  const double took = SecondsSince(sent);
  EXPECT_EQ(status, 0) << "ended by signal " << s.ProgramSignal() << ": " << s.ProgramStderr();
  if (!kSanitized) {
    EXPECT_LT(took, kSignalExit);
  }
  EXPECT_EQ(s.ProgramStderr(), "");
  RecordProperty("exit_ms", static_cast<int>(took * 1000));
  std::printf("ended %.3f s after the signal\n", took);
}

INSTANTIATE_TEST_SUITE_P(Cases, Signal,
                         testing::Values(SignalCase{"TermIdle", SIGTERM, false},
                                         SignalCase{"IntIdle", SIGINT, false},
                                         SignalCase{"TermHoldingGo", SIGTERM, true},
                                         SignalCase{"IntHoldingGo", SIGINT, true}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                           return info.param.name;
                         });

class LostDisplay : public testing::TestWithParam<IdleOrHoldingGo> {};

TEST_P(LostDisplay, WindowClosedByAnotherClientEndsWithOneLine) {
  Session s;
  ASSERT_TRUE(StartShowingTheRendering(s));
  if (GetParam().holdingGo) {
    ASSERT_TRUE(HoldGo(s));
  }
  const auto closed = Clock::now();
  RunCommand({"xdotool", "windowclose", std::to_string(s.WindowId())});
  EXPECT_EQ(s.WaitExit(10), 1) << "ended by signal " << s.ProgramSignal();
  const double took = SecondsSince(closed);
  EXPECT_TRUE(OneLineSaying(s.ProgramStderr(), "the window was destroyed by another program"));
  std::printf("ended %.3f s after xdotool windowclose\n", took);
}

// Killing the server is a race with whatever the program is writing; done
// twenty times it has to end in our one line every time, never in SIGPIPE.
TEST_P(LostDisplay, ServerKilledTwentyTimesEndsWithOneLineEveryTime) {
  double slowest = 0;
  for (int i = 0; i < 20; ++i) {
    Session s;
    s.Start();
    if (GetParam().holdingGo) {
      s.Move(Where("GObutton"));
      s.Down();
      Sleep(0.1 + 0.01 * i);
    }
    const auto killed = Clock::now();
    s.KillServer();
    const int status = s.WaitExit(10);
    const double took = SecondsSince(killed);
    slowest = std::max(slowest, took);
    ASSERT_EQ(s.ProgramSignal(), 0) << "round " << i << ": ended by signal " << s.ProgramSignal();
    ASSERT_EQ(status, 1) << "round " << i;
    ASSERT_TRUE(OneLineSaying(s.ProgramStderr(), "lost the connection to the X server"))
        << "round " << i;
    if (!kSanitized) {
      EXPECT_LT(took, kLostDisplayExit) << "round " << i;
    }
  }
  RecordProperty("slowest_exit_ms", static_cast<int>(slowest * 1000));
  std::printf("slowest exit after the server's death: %.3f s\n", slowest);
}

INSTANTIATE_TEST_SUITE_P(Cases, LostDisplay,
                         kIdleAndHoldingGo, IdleOrHoldingGoName);

}  // namespace
}  // namespace e2e
