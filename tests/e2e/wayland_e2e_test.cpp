// The window under a Wayland compositor: weston on its x11 backend inside
// our Xvfb, whose screen shows weston's output, so the client's picture is
// read back with xwd as on X11. The window is our own Wayland window, shown
// by our wl_shm presenter.

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/interrupted_orbits.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

// The pointer goes over weston's panel, away from wherever the window opens.
void PointerOnPanel() { RunCommand({"xdotool", "mousemove", "4", "4"}); }

// What the program has mapped, from /proc; empty when it cannot be read.
std::string ProgramMaps(const Session& s) {
  std::ifstream in("/proc/" + std::to_string(s.ProgramPid()) + "/maps");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A point of the screen off the window and its decorations: a corner of
// weston's desktop the window does not reach.
Point OffTheWindow(const Box& client, int screenWidth, int screenHeight) {
  const Point corners[] = {{8, screenHeight - 8}, {screenWidth - 8, screenHeight - 8}};
  for (const Point p : corners) {
    if (p.x < client.x - 40 || p.x >= client.x + client.w + 40 || p.y >= client.y + client.h + 40)
      return p;
  }
  return {8, 40};
}

class OnWeston : public testing::Test {
 protected:
  void SetUp() override {
    PointerOnPanel();
    start = Snapshot();
    s.StartWayland(start);
  }
  // Presses GO, once the window shows the pointer over it, and waits until
  // the circle moves.
  void HoldGo() {
    const Point go = Where("GObutton");
    s.Move(go);
    const Box pointer{go.x - 12, go.y - 12, 44, 44};
    ASSERT_TRUE(s.WaitForClient(Snapshot({"move:GObutton"}), "pointer over GO", {pointer}));
    s.Down();
    ASSERT_TRUE(s.WaitUntilMoving(kPaintBox)) << "GO held, and the circle does not move";
  }
  Session s{ServerOptions{1024, 768, 24, "", true}};
  Image start;
};

TEST_F(OnWeston, ShowsTheHeadlessRenderingAndSwitchesModeOnAPress) {
  // StartWayland found the whole client area equal to the rendering.
  EXPECT_TRUE(SameImage(s.Client().Crop(kPaintBox), start.Crop(kPaintBox), "drawing area"));
  std::printf("first picture on the screen %.3f s after the start\n", s.WindowMappedAfter());
  RecordProperty("shown_after_ms", static_cast<int>(s.WindowMappedAfter() * 1000));

  // The press comes once the program shows the pointer over the mode box:
  // the compositor gives a new surface the pointer only after it has mapped
  // it, and a press before that goes to no client.
  const auto modebox = Where("modebox");
  s.Move(modebox);
  // Weston draws its pointer into the output, over the client's pixels.
  const Box pointer{modebox.x - 16, modebox.y - 16, 48, 56};
  ASSERT_TRUE(s.WaitForClient(Snapshot({"move:modebox"}), "pointer over the mode box", {pointer}));
  s.Down();
  s.Up();
  PointerOnPanel();  // weston draws the pointer into its output
  EXPECT_TRUE(s.WaitForClient(Snapshot({"click:modebox"}), "mode box pressed"));
  EXPECT_TRUE(s.ProgramRunning());
}

// The screen after animating equals the in-process rendering of the same
// state, pixel for pixel: the presenter commits each buffer with the damage
// of what changed, and a buffer reused after others must catch up on all
// of it, or the compositor shows stale pixels. As on X11 (present_e2e_test),
// the orbits are interrupted at whatever frame they reached, each
// interruption ends with a command that puts the circle back at its start,
// and a whole orbit stops by itself, so nothing depends on speed.
TEST_F(OnWeston, AfterAnimatingTheScreenEqualsTheHeadlessRendering) {
  std::vector<std::string> done = InterruptOrbits(s);
  // weston draws the pointer into its output: park it before reading.
  PointerOnPanel();
  ASSERT_TRUE(s.WaitForClient(Snapshot(done), "interrupted orbits", {kProctimeLabel},
                              kSanitized ? 20 : 10));

  // Then a whole orbit, GO held until the animation stops by itself.
  s.Move(Where("GObutton"));
  s.Down();
  done.insert(done.end(), {"move:GObutton", "down:GObutton"});
  const Image whole = Snapshot(done);
  Sleep(12);  // most of an orbit at full speed; reading the screen earlier would slow it
  // weston draws the pointer into its output, round its hot spot.
  const Point go = Where("GObutton");
  const Box pointer{go.x - 12, go.y - 12, 44, 44};
  EXPECT_TRUE(s.WaitForClient(whole, "whole orbit", {kProctimeLabel, pointer},
                              kSanitized ? 150 : 90));
  s.Up();
  done.emplace_back("up:GObutton");
  EXPECT_TRUE(s.WaitForClient(Snapshot(done), "released", {kProctimeLabel, pointer}));
  EXPECT_TRUE(s.ProgramRunning());
}

// The window is shown from our own shared memory, with no renderer: the buffers are mapped, and the program runs on its one thread
// (software OpenGL's renderer draws on threads of its own).
TEST_F(OnWeston, PresentsFromSharedMemoryOnOneThread) {
  const std::string proc = "/proc/" + std::to_string(s.ProgramPid());
  const std::string maps = ProgramMaps(s);
  ASSERT_FALSE(maps.empty()) << "cannot read " << proc << "/maps";
  EXPECT_NE(maps.find("/memfd:orvandel-wl-shm"), std::string::npos)
      << "no wl_shm buffer of ours is mapped";
  int threads = 0;
  if (DIR* d = opendir((proc + "/task").c_str())) {
    while (const dirent* e = readdir(d)) threads += e->d_name[0] != '.';
    closedir(d);
  }
  EXPECT_EQ(threads, 1);
}

// No OpenGL is loaded for the window: no EGL, no GL, no Mesa driver, no
// LLVM, which SDL's wayland driver loads for any window it makes. (SDL's
// own library needs libgbm and libwayland-egl to load at all; they load
// no driver of their own.)
TEST_F(OnWeston, LoadsNoOpenGL) {
  const std::string maps = ProgramMaps(s);
  ASSERT_FALSE(maps.empty()) << "cannot read the program's maps";
  for (const char* library : {"/libEGL", "/libGL", "/libglapi", "_dri.so", "/libLLVM"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library << "* is mapped";
}

// Keys come through the compositor's keymap. The ratio group has the focus
// at the start; an arrow key moves its choice, and held, it repeats at the
// compositor's rate until it comes up, and not after.
TEST_F(OnWeston, ArrowKeysMoveTheRatioChoiceAndRepeatUntilReleased) {
  const double patience = kSanitized ? 60 : 30;
  RunCommand({"xdotool", "key", "Down"});
  ASSERT_TRUE(s.WaitForArea(kPaintBox, Snapshot({"click:ratiogroup/3"}), "1 : 4", patience));
  RunCommand({"xdotool", "key", "Up", "Up"});
  ASSERT_TRUE(s.WaitForArea(kPaintBox, Snapshot({"click:ratiogroup/1"}), "1 : 2", patience));

  std::vector<Image> choices;
  for (int i = 0; i < 4; ++i)
    choices.push_back(Snapshot({"click:ratiogroup/" + std::to_string(i)}).Crop(kPaintBox));
  RunCommand({"xdotool", "keydown", "Down"});
  // One press moves the choice once; each change seen beyond that is a
  // repeat. Repeats come faster than the screen is read, so most readings
  // find another choice than the one before, however slow the reading.
  int changes = 0;
  Image last = s.Client().Crop(kPaintBox);
  const auto held = Clock::now();
  while (changes < 3 && SecondsSince(held) < patience) {
    Image now = s.Client().Crop(kPaintBox);
    if (now != last) ++changes;
    last = std::move(now);
  }
  const double heldFor = SecondsSince(held);
  RunCommand({"xdotool", "keyup", "Down"});
  EXPECT_GE(changes, 3) << "the held key moved the choice " << changes << " times in "
                        << heldFor << " s";
  const Image released = s.WaitUntilStill(0.3).Crop(kPaintBox);
  EXPECT_NE(std::find(choices.begin(), choices.end(), released), choices.end())
      << "the drawing area shows none of the four ratios";
  Sleep(1);
  EXPECT_TRUE(SameImage(s.Client().Crop(kPaintBox), released, "a second after the release"));
  std::printf("%d changes seen in %.1f s of the held key\n", changes, heldFor);
}

// A hold lasts until the button comes up, wherever the pointer goes
// meanwhile: the compositor sends the pointer to the surface it was pressed
// on until the release, and only then tells it that the pointer has left.
TEST_F(OnWeston, AHoldWithThePointerOffTheWindowLastsUntilTheRelease) {
  ASSERT_NO_FATAL_FAILURE(HoldGo());
  const Box client = s.WaylandClient();
  const Point off = OffTheWindow(client, 1024, 768);
  s.Move(off.x - client.x, off.y - client.y);
  Sleep(2);
  const int early = FrameOnScreen(s.Client());
  Sleep(1);
  const int later = FrameOnScreen(s.Client());
  // A whole orbit takes over 12 s: the circle cannot have reached its end.
  EXPECT_GT(later, early) << "the hold ended while the button was still down";
  s.Up();
  EXPECT_TRUE(s.WaitUntilIdle(kSanitized ? 60 : 30)) << "still animating after the release";
  const Image stopped = s.WaitUntilStill();
  EXPECT_FALSE(GoDrawnSunken(stopped)) << "GO is still drawn sunken";
  EXPECT_TRUE(DrawingAreaStaysStill(s, stopped));
  std::printf("frames %d and %d on the screen 2 s and 3 s after the pointer left\n", early, later);
}

// The rows just above the client area: the title bar's lower edge.
Box TitleBarEdge(const Box& client) { return {client.x + 40, client.y - 8, client.w - 80, 8}; }

// Waits until the title bar's lower edge differs from the desktop in nine
// of every ten pixels; returns how many differ.
int WaitForTitleBar(Session& s, const Image& desktop, const Box& client) {
  const Box above = TitleBarEdge(client);
  const auto start = Clock::now();
  int changed = 0;
  while (SecondsSince(start) < (kSanitized ? 20 : 10)) {
    changed = Differing(s.Screen().Crop(above), desktop.Crop(above));
    if (changed * 10 >= above.w * above.h * 9) break;
    Sleep(0.1);
  }
  return changed;
}

// Where the compositor draws no decorations, libdecor draws the title bar
// and border as subsurfaces of the window's surface; what libdecor
// draws shows only with that surface's next commit. They come without
// waiting for input, round a client area that stays where it was.
TEST(OnWestonWithDecorations, TheTitleBarComesWithoutInputAndTheClientStaysInPlace) {
  Session s{ServerOptions{1024, 768, 24, "", true}};
  PointerOnPanel();
  const Image desktop = s.Screen();
  const Image start = Snapshot();
  s.StartWayland(start);
  ASSERT_NE(ProgramMaps(s).find("/libdecor-cairo.so"), std::string::npos)
      << "libdecor's cairo plugin is not loaded (scripts/setup.sh test installs it)";
  const Box client = s.WaylandClient();
  ASSERT_GE(client.y, 8) << "the window opened at the top of the screen";
  const Box above = TitleBarEdge(client);
  const auto shown = Clock::now();
  const int changed = WaitForTitleBar(s, desktop, client);
  EXPECT_GE(changed * 10, above.w * above.h * 9)
      << changed << " of the " << above.w * above.h << " pixels above the client area show the title bar";
  EXPECT_TRUE(s.WaitForClient(start, "the client area, decorated"));
  std::printf("title bar over %d of %d pixels %.3f s after the first picture\n", changed,
              above.w * above.h, SecondsSince(shown));
}

// libdecor draws the close button at the right end of that title bar; a
// click on it closes the window, and the program ends with status 0.
TEST(OnWestonWithDecorations, TheCloseButtonEndsTheProgramWithStatusZero) {
  Session s{ServerOptions{1024, 768, 24, "", true}};
  PointerOnPanel();
  const Image desktop = s.Screen();
  s.StartWayland(Snapshot());
  ASSERT_NE(ProgramMaps(s).find("/libdecor-cairo.so"), std::string::npos)
      << "libdecor's cairo plugin is not loaded (scripts/setup.sh test installs it)";
  const Box client = s.WaylandClient();
  // The title bar may come a little after the client area; a click before
  // it would land on the desktop.
  WaitForTitleBar(s, desktop, client);
  s.Move(client.w - 14, -12);
  s.Down();
  s.Up();
  EXPECT_EQ(s.WaitExit(kSanitized ? 30 : 10), 0)
      << "ended by signal " << s.ProgramSignal() << ": " << s.ProgramStderr();
}

// At an output scale of 2 the window's buffers are twice the client area's
// size, each pixel of the picture a 2 x 2 square, and the pointer's
// positions come in the surface's own pixels.
TEST(OnWestonAtScale2, ShowsTheRenderingRepeatedAndAnswersOnTheDoubledControls) {
  Session s{ServerOptions{2048, 1600, 24, "", true, 2}};
  PointerOnPanel();
  s.StartWayland(Repeated(Snapshot(), 2));
  const auto modebox = Where("modebox");
  s.Move(modebox.x * 2, modebox.y * 2);
  // weston draws its pointer, doubled, into the output.
  const Box pointer{(modebox.x - 16) * 2, (modebox.y - 16) * 2, 96, 112};
  ASSERT_TRUE(s.WaitForClient(Repeated(Snapshot({"move:modebox"}), 2), "pointer over the mode box",
                              {pointer}));
  s.Down();
  s.Up();
  PointerOnPanel();
  EXPECT_TRUE(s.WaitForClient(Repeated(Snapshot({"click:modebox"}), 2), "mode box pressed"));
  EXPECT_TRUE(s.ProgramRunning());
}

// The desktop's end of session: a polite signal. Weston draws no window
// decorations here, so no close button exists to press.
TEST_F(OnWeston, SigtermEndsTheProgramWithStatusZero) {
  s.SignalProgram(SIGTERM);
  EXPECT_EQ(s.WaitExit(kSanitized ? 10 : 2), 0)
      << "ended by signal " << s.ProgramSignal() << ": " << s.ProgramStderr();
  EXPECT_EQ(s.ProgramStderr().find("orvandel:"), std::string::npos) << s.ProgramStderr();
}

TEST_F(OnWeston, CompositorGoneEndsWithOneLine) {
  const auto killed = Clock::now();
  s.KillServer();
  EXPECT_EQ(s.WaitExit(10), 1) << "ended by signal " << s.ProgramSignal();
  const double took = SecondsSince(killed);
  // As on X11: the goal is 1 s; the bound leaves room for a busy machine,
  // and the sanitizers' leak check at exit takes seconds.
  if (!kSanitized) {
    EXPECT_LT(took, 5.0);
  }
  const std::string err = s.ProgramStderr();
  EXPECT_NE(err.find("orvandel: lost the connection to the Wayland compositor\n"),
            std::string::npos)
      << err;
  std::printf("ended %.3f s after the compositor's death\n", took);
}

// The same while GO is held: the frame loop's looks for input and its
// presents find the loss, and say it in the one line, nothing else.
TEST_F(OnWeston, CompositorGoneWhileGoIsHeldEndsWithOneLine) {
  ASSERT_NO_FATAL_FAILURE(HoldGo());
  s.KillServer();
  EXPECT_EQ(s.WaitExit(10), 1) << "ended by signal " << s.ProgramSignal();
  EXPECT_EQ(s.ProgramStderr(), "orvandel: lost the connection to the Wayland compositor\n");
}

}  // namespace
}  // namespace e2e
