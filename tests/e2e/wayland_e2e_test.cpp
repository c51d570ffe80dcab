// The window under a Wayland compositor, with SDL's wayland driver: weston
// on its x11 backend inside our Xvfb, whose screen shows weston's output, so
// the client's picture is read back with xwd as on X11.

#include <signal.h>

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
