// An idle window sleeps between events, on X11 and under weston, and a high-density scale that would
// not fit on the screen steps down until the window does.

#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

int ProgramPid(const Session& s) {
  const CommandResult found = RunCommand({"xdotool", "getwindowpid", std::to_string(s.WindowId())});
  return found.status == 0 ? std::atoi(found.out.c_str()) : -1;
}

// An idle window wakes only when something comes. A program that looks for
// events every millisecond wakes some 1800 times in the 2 s counted, and
// more slowly on a busy machine still hundreds of times; one that sleeps
// wakes only for what the X server sends, which with nothing going on is
// nothing, however busy the machine.
constexpr double kCounted = 2;
constexpr long kMostWakes = 50;

testing::AssertionResult SleepsWhileIdle(Session& s, int pid, const char* when) {
  if (!s.WaitUntilIdle(kSanitized ? 60 : 30))
    return testing::AssertionFailure() << when << ": the program never came to rest";
  const long before = VoluntaryContextSwitches(pid);
  Sleep(kCounted);
  const long after = VoluntaryContextSwitches(pid);
  std::printf("%s: %ld wakes in %.0f s idle\n", when, after - before, kCounted);
  if (before < 0 || after < 0) return testing::AssertionFailure() << when << ": no count in /proc";
  if (after - before < kMostWakes) return testing::AssertionSuccess();
  return testing::AssertionFailure() << when << ": woke " << (after - before) << " times in "
                                     << kCounted << " s idle (at most " << kMostWakes
                                     << " for a program that sleeps)";
}

// With our own shared-memory presenter (the server has MIT-SHM), after the
// start and again after an animation.
TEST(IdleWindow, SleepsUntilSomethingComes) {
  Session s;
  ASSERT_TRUE(StartShowingTheRendering(s));
  const int pid = ProgramPid(s);
  ASSERT_GT(pid, 0) << "no process owns the window";
  EXPECT_TRUE(SleepsWhileIdle(s, pid, "after the start"));

  ASSERT_TRUE(HoldGo(s));
  s.Up();
  EXPECT_TRUE(SleepsWhileIdle(s, pid, "after GO is released"));
  // Asleep, it still answers at once: a press on the mode box switches it
  // to inside.
  s.Move(Where("modebox"));
  s.Down();
  s.Up();
  EXPECT_TRUE(s.WaitForArea(kModeBox, Snapshot({"click:modebox"}), "mode box pressed while idle",
                            kSanitized ? 60 : 30));
}

// Under weston the press on GO waits until the program shows the pointer
// over it: only then does the compositor send the program the press. A move
// that leaves the program without a single wake never reached it, and is
// made again from weston's panel, at most twice, as the start does; a move
// that woke it and still shows nothing fails.
testing::AssertionResult PointerOverGoOnWeston(Session& s, int pid) {
  const Point go = Where("GObutton");
  const Box pointer{go.x - 12, go.y - 12, 44, 44};
  const Image hover = Snapshot({"move:GObutton"});
  const double patience = kSanitized ? 30 : 15;
  for (int attempt = 1;; ++attempt) {
    const long before = VoluntaryContextSwitches(pid);
    s.Move(go);
    testing::AssertionResult shown = s.WaitForClient(hover, "pointer over GO", {pointer}, patience);
    if (shown) return shown;
    const long wakes = VoluntaryContextSwitches(pid) - before;
    if (wakes != 0 || attempt == 3)
      return shown << " (move " << attempt << "; the program woke " << wakes << " times since it)";
    std::printf("move %d to GO: no wake of the program in %.0f s; the pointer goes to the panel and back\n",
                attempt, patience);
    RunCommand({"xdotool", "mousemove", "4", "4"});
    Sleep(0.5);
  }
}

// Under weston, with our own Wayland window: the same after the start and
// after an animation, and a press while asleep is answered.
TEST(IdleWindowOnWeston, SleepsUntilSomethingComes) {
  Session s{ServerOptions{1024, 768, 24, "", true}};
  RunCommand({"xdotool", "mousemove", "4", "4"});  // over weston's panel
  ASSERT_NO_FATAL_FAILURE(s.StartWayland(Snapshot()));
  const int pid = s.ProgramPid();
  EXPECT_TRUE(SleepsWhileIdle(s, pid, "after the start"));

  ASSERT_TRUE(PointerOverGoOnWeston(s, pid));
  ASSERT_TRUE(HoldGo(s));
  s.Up();
  EXPECT_TRUE(SleepsWhileIdle(s, pid, "after GO is released"));
  s.Move(Where("modebox"));
  s.Down();
  s.Up();
  RunCommand({"xdotool", "mousemove", "4", "4"});  // weston draws the pointer into its output
  EXPECT_TRUE(s.WaitForArea(kModeBox, Snapshot({"click:modebox"}), "mode box pressed while idle",
                            kSanitized ? 60 : 30));
}

struct SmallScreenCase {
  const char* name;
  int width, height;
  const char* dpi;
  // The work area a window manager announces (_NET_WORKAREA), or none.
  const char* workArea;
};

void PrintTo(const SmallScreenCase& c, std::ostream* os) { *os << c.name; }

class ScreenTooSmallForTheScale : public testing::TestWithParam<SmallScreenCase> {};

// 2x (1508 x 1258) fits neither case; the client area at 1x does, and is
// the window in-process, pixel for pixel.
TEST_P(ScreenTooSmallForTheScale, ShowsTheWindowAtOneTimes) {
  const SmallScreenCase& c = GetParam();
  Session s({c.width, c.height, 24, std::string("Xft.dpi: ") + c.dpi});
  if (*c.workArea) {
    const CommandResult set = RunCommand(
        {"xprop", "-root", "-format", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", c.workArea});
    ASSERT_EQ(set.status, 0) << "xprop could not set _NET_WORKAREA";
  }
  s.Start();
  s.MoveAway();
  const Image shown = s.Client();
  EXPECT_EQ(shown.width, kClientWidth);
  EXPECT_EQ(shown.height, kClientHeight);
  EXPECT_TRUE(s.WaitForClient(Snapshot(), "start at 1x"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenTooSmallForTheScale,
    testing::Values(SmallScreenCase{"Screen1280x1024At144Dpi", 1280, 1024, "144", ""},
                    SmallScreenCase{"WorkArea1920x1200Of1920x1440At192Dpi", 1920, 1440, "192",
                                    "0,40,1920,1200"}),
    [](const testing::TestParamInfo<SmallScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
