// The window under a Wayland compositor, with SDL's wayland driver: weston
// on its x11 backend inside our Xvfb, whose screen shows weston's output, so
// the client's picture is read back with xwd as on X11. The window is shown
// by our wl_shm presenter on SDL's surface.

#include <dirent.h>
#include <signal.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/interrupted_orbits.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

// The pointer goes over weston's panel, away from wherever the window opens.
void PointerOnPanel() { RunCommand({"xdotool", "mousemove", "4", "4"}); }

class OnWeston : public testing::Test {
 protected:
  void SetUp() override {
    PointerOnPanel();
    start = Snapshot();
    s.StartWayland(start);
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

// The window is shown from our own shared memory on SDL's surface, with no
// renderer: the buffers are mapped, and the program runs on its one thread
// (software OpenGL's renderer draws on threads of its own).
TEST_F(OnWeston, PresentsFromSharedMemoryOnOneThread) {
  const std::string proc = "/proc/" + std::to_string(s.ProgramPid());
  std::ifstream in(proc + "/maps");
  const std::string maps{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

}  // namespace
}  // namespace e2e
