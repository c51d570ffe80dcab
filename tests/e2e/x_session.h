#pragma once
// What the end-to-end tests share: an X server of their own, the real
// program started on it, real pointer input, the screen read back, and the
// same window rendered in-process by orvandel_snapshot to compare with.
// The parts: process.h (the program and the tools), x_server.h (Xvfb,
// weston, xdotool, xwd), image.h (pictures and comparisons), rendering.h
// (orvandel_snapshot) and form_layout.h (where the controls are).
//
// Positions are in the window's client area unless a name says otherwise.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/form_layout.h"
#include "tests/e2e/image.h"
#include "tests/e2e/process.h"
#include "tests/e2e/rendering.h"
#include "tests/e2e/x_server.h"

namespace e2e {

// An X server of our own and the program on it. The program is started by
// Start(); everything ends with the session.
class Session {
 public:
  Session() : Session(ServerOptions{}) {}
  // Starts the server; the arguments as XServer takes them.
  explicit Session(const ServerOptions& options, const std::vector<std::string>& serverArgs = {})
      : server_(options, serverArgs) {}

  // Starts the program and waits until its window is mapped.
  void Start() { Start({ORVANDEL_EXE}); }
  // The same with another command line, e.g. the Windows program under Wine.
  // Timeouts are a busy machine's worst, not goals.
  void Start(const std::vector<std::string>& argv, double timeout = kSanitized ? 120 : 60);
  // Starts the program and waits until its window is mapped or it ends;
  // true when mapped.
  bool Launch(double timeout, const std::vector<std::string>& argv = {ORVANDEL_EXE});
  // Under weston: starts the program and waits until `first` shows on the
  // screen, which places the client area.
  void StartWayland(const Image& first, const std::vector<std::string>& argv = {ORVANDEL_EXE});
  // What the program wrote to its standard error so far.
  std::string ProgramStderr() const { return program_.Stderr(); }
  // The signal that ended the program, or 0.
  int ProgramSignal() const { return program_.EndingSignal(); }
  void SignalProgram(int signal) { program_.Signal(signal); }
  // The program's process id while it runs, else -1.
  pid_t ProgramPid() const { return program_.Pid(); }
  // Kills the X server (and weston) at once, as a crash would.
  void KillServer() { server_.Kill(); }
  const std::string& DisplayName() const { return server_.DisplayName(); }
  // From the start to the first window of the program being created, and to
  // its window being mapped, in seconds.
  double FirstWindowCreatedAfter() const { return createdAfter_; }
  double WindowMappedAfter() const { return mappedAfter_; }
  unsigned long WindowId() const { return window_; }

  // Real pointer input through xdotool; positions in the client area.
  void Move(Point p);
  void Move(int x, int y) { Move(Point{x, y}); }
  void Down() { server_.PressButton(); }
  void Up() { server_.ReleaseButton(); }
  // Parks the pointer on the root window, away from the program's window.
  void MoveAway();

  // The window's client area as the screen shows it.
  Image Client();
  // The whole screen, and where on it the client area is under weston.
  Image Screen() { return server_.ReadScreen(); }
  Box WaylandClient() const { return waylandClient_; }
  // Reads the screen until the client area is `expected` outside the
  // ignored boxes, or until timeout; the result is that of the last reading.
  // The timeout is for a machine busy with other work: only a failure waits
  // that long.
  testing::AssertionResult WaitForClient(const Image& expected, const std::string& what,
                                         const std::vector<Box>& ignore = {}, double timeout = kSanitized ? 60 : 30);
  // The same for one area of the client: `expected` is the whole client
  // area, of which only `area` counts.
  testing::AssertionResult WaitForArea(Box area, const Image& expected, const std::string& what, double timeout);
  // Reads the screen until two readings `gap` apart agree; returns the last.
  Image WaitUntilStill(double gap = 0.2, double timeout = 10);
  // Reads the screen until `area` of the client differs between two
  // readings 50 ms apart, as it does while GO is held; false on timeout.
  bool WaitUntilMoving(Box area, double timeout = kSanitized ? 60 : 30);

  // Maps a plain window of our own over a part of the client area; it stays
  // until Uncover.
  void Cover(Box b, std::uint32_t colour);
  void Uncover() { server_.Uncover(); }
  // Resizes the program's window as a window manager would.
  void Resize(int width, int height) { server_.Resize(window_, width, height); }
  // Unmaps the program's window and maps it again, as a window manager does
  // on minimising and restoring; a pointer grab ends with the unmapping.
  void Unmap() { server_.Unmap(window_); }
  void Map() { server_.Map(window_); }

  // The window manager's close: a WM_DELETE_WINDOW message.
  void RequestClose() { server_.RequestClose(window_); }
  // Waits for the window to be destroyed; false on timeout.
  bool WaitWindowGone(double timeout);
  // Waits for the program to end; its exit status, or -1 on timeout or when
  // it did not exit normally.
  int WaitExit(double timeout) { return program_.WaitExit(timeout); }
  bool ProgramRunning() { return program_.Running(); }
  // Waits until the program sleeps between events (Program::WaitUntilIdle).
  bool WaitUntilIdle(double timeout) { return program_.WaitUntilIdle(timeout); }

 private:
  // Handles the server's window events for up to `timeout`.
  void Pump(double timeout);
  Point Origin();

  XServer server_;
  Program program_;  // after the server: it ends first
  Box waylandClient_{-1, -1, 0, 0};  // on the screen
  unsigned long window_ = 0;
  bool windowGone_ = false;
  double createdAfter_ = -1;
  double mappedAfter_ = -1;
};

// Starts the program in the session, parks the pointer away from it and
// waits for its first picture to be the in-process rendering.
testing::AssertionResult StartShowingTheRendering(Session& s);
// Presses GO (at `scale` times its place, on a high-dpi screen) and holds it
// until the drawing area moves.
testing::AssertionResult HoldGo(Session& s, int scale = 1, double timeout = kSanitized ? 60 : 30);

}  // namespace e2e
