#include "tests/e2e/x_session.h"

#include <unistd.h>

#include <cstdio>

namespace e2e {

void Session::Start(const std::vector<std::string>& argv, double timeout) {
  ASSERT_TRUE(server_.Connected()) << "no X server";
  const bool mapped = Launch(timeout, argv);
  ASSERT_TRUE(mapped || ProgramRunning()) << "the program ended before showing its window, status "
                                          << program_.ExitCode() << ": " << ProgramStderr();
  ASSERT_TRUE(mapped) << "no window named Orvandel was mapped within " << timeout << " s";
}

bool Session::Launch(double timeout, const std::vector<std::string>& argv) {
  if (!program_.Start(argv)) return false;
  while (mappedAfter_ < 0 && SecondsSince(program_.StartedAt()) < timeout) {
    Pump(0.05);
    if (!ProgramRunning()) return false;
  }
  return mappedAfter_ >= 0;
}

void Session::StartWayland(const Image& first, const std::vector<std::string>& argv) {
  ASSERT_TRUE(server_.HasCompositor()) << "no compositor";
  ASSERT_TRUE(program_.Start(argv));
  // The compositor places the window; find it by its picture's top row.
  const double timeout = kSanitized ? 120 : 60;
  Image root;
  int nudges = 0;
  while (SecondsSince(program_.StartedAt()) < timeout) {
    ASSERT_TRUE(ProgramRunning()) << "the program ended, status " << program_.ExitCode() << ": " << ProgramStderr();
    // The tests put the pointer on weston's panel before the start; should
    // that move not have reached weston, its pointer, drawn into the output,
    // could sit over the window for good. Under load weston may also leave
    // the window's outermost pixels blended with what lies below them while
    // all inside is right. Every 10 s without the picture the pointer moves
    // on the panel again, and a window of ours covers weston's output for a
    // moment, so that weston repaints all of it from what the clients last
    // gave it.
    if (SecondsSince(program_.StartedAt()) >= 10 * (nudges + 1)) {
      ++nudges;
      const int corner = nudges % 2 == 0 ? 4 : 6;  // never where the pointer already is
      server_.MovePointer({corner, corner});
      server_.Cover({0, 0, server_.Options().width, server_.Options().height}, 0);
      server_.Uncover();
    }
    root = server_.ReadScreen();
    for (int y = 0; y + first.height <= root.height; ++y) {
      for (int x = 0; x + first.width <= root.width; ++x) {
        int i = 0;
        while (i < first.width && root.At(x + i, y) == first.At(i, 0)) ++i;
        if (i < first.width || root.Crop({x, y, first.width, first.height}) != first) continue;
        waylandClient_ = {x, y, first.width, first.height};
        mappedAfter_ = SecondsSince(program_.StartedAt());
        if (nudges > 0)
          std::printf("the first picture showed after %d moves of the pointer and repaints of weston's output\n",
                      nudges);
        return;
      }
    }
    Sleep(0.05);
  }
  // What the screen showed instead outlives the test's scratch folder.
  const std::string shown = (std::filesystem::temp_directory_path() /
                             ("orvandel-wayland-start-" + std::to_string(getpid()) + ".ppm"))
                                .string();
  WritePpm(shown, root);
  FAIL() << "the window's first picture did not show within " << timeout << " s; the screen is in "
         << shown << "; the program's standard error: " << ProgramStderr();
}

void Session::Pump(double timeout) {
  server_.Pump(timeout, [this](const WindowEvent& e) {
    const double t = SecondsSince(program_.StartedAt());
    switch (e.kind) {
      case WindowEvent::Kind::Created:
        if (createdAfter_ < 0) createdAfter_ = t;
        break;
      case WindowEvent::Kind::Mapped:
        if (mappedAfter_ < 0 && e.name == "Orvandel") {
          mappedAfter_ = t;
          window_ = e.window;
        }
        break;
      case WindowEvent::Kind::Destroyed:
        if (window_ != 0 && e.window == window_) windowGone_ = true;
        break;
    }
  });
}

Point Session::Origin() {
  if (server_.Options().wayland) return {waylandClient_.x, waylandClient_.y};
  return server_.Origin(window_);
}

void Session::Move(Point p) {
  const Point o = Origin();
  server_.MovePointer({o.x + p.x, o.y + p.y});
}

void Session::MoveAway() {
  // The bottom-right corner of the screen is outside the centred window.
  server_.MovePointer({server_.Options().width - 4, server_.Options().height - 4});
}

Image Session::Client() {
  int width = 0, height = 0;
  if (server_.Options().wayland) {
    width = waylandClient_.w, height = waylandClient_.h;
  } else if (!server_.Size(window_, width, height)) {
    return {};
  }
  const Point o = Origin();
  const Image root = server_.ReadScreen();
  if (root.width == 0) return {};
  return root.Crop({o.x, o.y, width, height});
}

testing::AssertionResult Session::WaitForClient(const Image& expected, const std::string& what,
                                                const std::vector<Box>& ignore, double timeout) {
  const auto start = Clock::now();
  for (;;) {
    const Image shown = Client();
    if (Differing(shown, expected, ignore) == 0) return testing::AssertionSuccess();
    if (SecondsSince(start) >= timeout) return SameImage(shown, expected, what, ignore);
    Sleep(0.05);
  }
}

testing::AssertionResult Session::WaitForArea(Box area, const Image& expected, const std::string& what,
                                              double timeout) {
  const Image want = expected.Crop(area);
  const auto start = Clock::now();
  for (;;) {
    const Image shown = Client().Crop(area);
    if (shown == want) return testing::AssertionSuccess();
    if (SecondsSince(start) >= timeout) return SameImage(shown, want, what);
    Sleep(0.05);
  }
}

Image Session::WaitUntilStill(double gap, double timeout) {
  const auto start = Clock::now();
  Image before = Client();
  for (;;) {
    Sleep(gap);
    Image now = Client();
    if (now == before || SecondsSince(start) > timeout) return now;
    before = std::move(now);
  }
}

bool Session::WaitUntilMoving(Box area, double timeout) {
  const auto start = Clock::now();
  Image before = Client().Crop(area);
  for (;;) {
    Sleep(0.05);
    Image now = Client().Crop(area);
    if (now != before) return true;
    if (SecondsSince(start) > timeout) return false;
    before = std::move(now);
  }
}

void Session::Cover(Box b, std::uint32_t colour) {
  const Point o = Origin();
  server_.Cover({o.x + b.x, o.y + b.y, b.w, b.h}, colour);
}

bool Session::WaitWindowGone(double timeout) {
  const auto start = Clock::now();
  while (!windowGone_ && SecondsSince(start) < timeout) Pump(0.005);
  return windowGone_;
}

testing::AssertionResult StartShowingTheRendering(Session& s) {
  s.Start();
  if (testing::Test::HasFatalFailure()) return testing::AssertionFailure() << "the program did not start";
  s.MoveAway();
  return s.WaitForClient(Snapshot(), "start");
}

testing::AssertionResult HoldGo(Session& s, int scale, double timeout) {
  const Point go = Where("GObutton");
  const long wakesBefore = VoluntaryContextSwitches(s.ProgramPid());
  s.Move({go.x * scale, go.y * scale});
  s.Down();
  const Box area{kPaintBox.x * scale, kPaintBox.y * scale, kPaintBox.w * scale, kPaintBox.h * scale};
  if (s.WaitUntilMoving(area, timeout)) return testing::AssertionSuccess();
  // A press that never reached the program, frames that never reached the
  // screen and a pointer the server put elsewhere look alike in the window;
  // the whole screen (GO, and under weston its pointer), the program's wakes
  // and the pointer's place tell them apart.
  const long wakesAfter = VoluntaryContextSwitches(s.ProgramPid());
  const std::string shown = (std::filesystem::temp_directory_path() /
                             ("orvandel-go-held-" + std::to_string(getpid()) + ".ppm"))
                                .string();
  WritePpm(shown, s.Screen());
  const CommandResult pointer = RunCommand({"xdotool", "getmouselocation"});
  return testing::AssertionFailure() << "GO held, but the animation is not running; the screen is in " << shown
                                     << "; the program woke " << (wakesAfter - wakesBefore)
                                     << " times since the pointer moved to GO, the X server has the pointer at "
                                     << pointer.out << "; its standard error: " << s.ProgramStderr();
}

}  // namespace e2e
