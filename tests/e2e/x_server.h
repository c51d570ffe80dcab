#pragma once
// An X server of our own for one test: Xvfb on a free display, with the
// desktop's X resources and, when asked, weston on it; then what is done to
// it from outside the program: real pointer input through xdotool, the
// screen read through xwd, and requests on windows as a window manager or
// another client makes them. Positions here are on the screen.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/image.h"

namespace e2e {

struct ServerOptions {
  int width = 1024, height = 768, depth = 24;
  std::string resources;  // X resources loaded with xrdb, as a desktop does
  // Runs weston (x11 backend) on the server and the program on it, with
  // SDL_VIDEODRIVER=wayland: in its own Wayland window.
  bool wayland = false;
  // weston's output scale: the screen's pixels per pixel of the clients'
  // surfaces; the output is the whole screen.
  int waylandScale = 1;
};

// A top-level window created, mapped (with its name) or destroyed.
struct WindowEvent {
  enum class Kind { Created, Mapped, Destroyed } kind;
  unsigned long window = 0;
  std::string name;  // when mapped
};

class XServer {
 public:
  // Starts Xvfb on a free display from :90 up and points this process's
  // environment (DISPLAY, SDL's video driver, the C locale) at it. Further
  // arguments go to Xvfb, for example {"-extension", "MIT-SHM"}.
  XServer(const ServerOptions& options, const std::vector<std::string>& serverArgs);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const ServerOptions& Options() const { return options_; }
  const std::string& DisplayName() const { return display_; }
  // Whether our own connection to the server stands.
  bool Connected() const { return dpy_ != nullptr; }
  bool HasCompositor() const { return weston_ > 0; }
  // Kills the server (and weston) at once, as a crash would.
  void Kill();

  // Waits up to `timeout` for events on top-level windows (but our own
  // cover) and hands each to `seen`.
  void Pump(double timeout, const std::function<void(const WindowEvent&)>& seen);

  // The top-left corner of a window's inside, and its size; false when
  // unknown.
  Point Origin(unsigned long window);
  bool Size(unsigned long window, int& width, int& height);
  // The whole screen.
  Image ReadScreen();

  // Real pointer input.
  void MovePointer(Point p);
  void PressButton();
  void ReleaseButton();

  // Maps a plain window of our own over a box of the screen, until Uncover.
  void Cover(Box b, std::uint32_t colour);
  void Uncover();
  void Resize(unsigned long window, int width, int height);
  void Unmap(unsigned long window);
  void Map(unsigned long window);
  // The window manager's close: a WM_DELETE_WINDOW message.
  void RequestClose(unsigned long window);

 private:
  void StartXvfb();
  void StartWeston();

  ServerOptions options_;
  std::vector<std::string> serverArgs_;
  std::string display_;
  pid_t server_ = -1;
  pid_t weston_ = -1;
  void* dpy_ = nullptr;  // Display*
  unsigned long cover_ = 0;
};

}  // namespace e2e
