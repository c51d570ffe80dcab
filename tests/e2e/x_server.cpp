#include "tests/e2e/x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/e2e/process.h"

namespace e2e {

namespace {

Display* D(void* p) { return static_cast<Display*>(p); }

// Whether a window of some client is shown on the root: weston's output.
bool AnyTopLevelShown(Display* d) {
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return false;
  bool shown = false;
  for (unsigned i = 0; i < count && !shown; ++i) {
    XWindowAttributes a{};
    shown = XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable;
  }
  if (children) XFree(children);
  return shown;
}

// Errors on windows that went away meanwhile are expected; nothing else
// sends requests that can fail.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XServer::XServer(const ServerOptions& options, const std::vector<std::string>& serverArgs)
    : options_(options), serverArgs_(serverArgs) {
  StartXvfb();
  if (display_.empty()) return;
  setenv("DISPLAY", display_.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("LC_ALL", "C", 1);  // the readout's decimal point, as the renderings have it
  XSetErrorHandler(IgnoreXError);
  dpy_ = XOpenDisplay(display_.c_str());
  if (!dpy_) {
    ADD_FAILURE() << "cannot connect to " << display_;
    return;
  }
  // Creation, mapping and destruction of top-level windows, for the times.
  XSelectInput(D(dpy_), DefaultRootWindow(D(dpy_)), SubstructureNotifyMask);
  XSync(D(dpy_), False);
  // Our connection stays open, so the server keeps the resources.
  if (!options_.resources.empty()) {
    const std::string file = (ScratchDir() / ("resources" + display_.substr(1))).string();
    std::ofstream(file) << options_.resources << "\n";
    const CommandResult r = RunCommand({"xrdb", "-nocpp", "-merge", file});
    EXPECT_EQ(r.status, 0) << "xrdb failed";
  }
  if (options_.wayland) StartWeston();
}

XServer::~XServer() {
  Stop(weston_, 5);
  if (dpy_) XCloseDisplay(D(dpy_));
  Stop(server_, 5);
}

void XServer::StartXvfb() {
  // Each session needs a display of its own: take the first free number,
  // and let the server itself settle a race with a parallel test, since it
  // refuses a display that another server holds.
  for (int n = 90; n < 190; ++n) {
    const std::string number = std::to_string(n);
    if (std::filesystem::exists(std::string("/tmp/.X").append(number).append("-lock"))) continue;
    int fds[2];
    if (pipe(fds) != 0) break;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string screen = std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x" +
                               std::to_string(options_.depth);
    std::vector<std::string> argv{"Xvfb", std::string(":").append(number), "-screen", "0", screen,
                                  "-nolisten", "tcp", "-displayfd", std::to_string(fds[1])};
    argv.insert(argv.end(), serverArgs_.begin(), serverArgs_.end());
    const pid_t pid = Spawn(argv, -1, true);
    close(fds[1]);
    std::string got;
    const auto start = Clock::now();
    char c = 0;
    while (pid > 0 && SecondsSince(start) < 15) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      got += c;
    }
    close(fds[0]);
    if (!got.empty()) {  // written once the server accepts connections
      server_ = pid;
      display_ = std::string(":").append(got);
      return;
    }
    Stop(pid, 2);
  }
  ADD_FAILURE() << "cannot start Xvfb on any display from :90 to :189";
}

void XServer::StartWeston() {
  // A runtime directory of our own holds the compositor's socket.
  const std::string runtime = (ScratchDir() / ("xdg" + display_.substr(1))).string();
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const std::string socket = "wayland-orvandel";
  // weston's output size is given in surface pixels.
  const int scale = options_.waylandScale;
  weston_ = Spawn({"weston", "--backend=x11-backend.so", "--use-pixman", "--idle-time=0",
                   "--width=" + std::to_string(options_.width / scale),
                   "--height=" + std::to_string(options_.height / scale),
                   "--scale=" + std::to_string(scale), "--socket=" + socket},
                  -1, true);
  const auto start = Clock::now();
  while (!std::filesystem::exists(runtime + "/" + socket) && SecondsSince(start) < 30) Sleep(0.05);
  ASSERT_TRUE(std::filesystem::exists(runtime + "/" + socket)) << "weston did not start";
  // weston may listen before its output's window is on the screen, and a
  // pointer moved before then may never reach weston as a motion: the
  // tests' first pointer moves wait for that window.
  while (dpy_ && !AnyTopLevelShown(D(dpy_)) && SecondsSince(start) < 30) Sleep(0.05);
  ASSERT_TRUE(dpy_ && AnyTopLevelShown(D(dpy_))) << "weston's output did not show";
  setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "wayland", 1);
}

void XServer::Kill() {
  // Our own connection goes first, so that its loss cannot end the test.
  if (dpy_) XCloseDisplay(D(dpy_));
  dpy_ = nullptr;
  if (weston_ > 0) kill(weston_, SIGKILL);
  if (server_ > 0) kill(server_, SIGKILL);
}

void XServer::Pump(double timeout, const std::function<void(const WindowEvent&)>& seen) {
  Display* d = D(dpy_);
  if (!d) return;
  if (XPending(d) == 0) {
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(timeout * 1000));
  }
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == CreateNotify && e.xcreatewindow.window != cover_) {
      seen({WindowEvent::Kind::Created, e.xcreatewindow.window, ""});
    } else if (e.type == MapNotify && e.xmap.window != cover_) {
      char* name = nullptr;
      WindowEvent mapped{WindowEvent::Kind::Mapped, e.xmap.window, ""};
      if (XFetchName(d, e.xmap.window, &name) && name) mapped.name = name;
      if (name) XFree(name);
      seen(mapped);
    } else if (e.type == DestroyNotify) {
      seen({WindowEvent::Kind::Destroyed, e.xdestroywindow.window, ""});
    }
  }
}

Point XServer::Origin(unsigned long window) {
  int x = 0, y = 0;
  ::Window child = 0;
  if (dpy_) XTranslateCoordinates(D(dpy_), window, DefaultRootWindow(D(dpy_)), 0, 0, &x, &y, &child);
  return {x, y};
}

bool XServer::Size(unsigned long window, int& width, int& height) {
  XWindowAttributes a{};
  if (!dpy_ || !XGetWindowAttributes(D(dpy_), window, &a)) return false;
  width = a.width, height = a.height;
  return true;
}

Image XServer::ReadScreen() {
  const CommandResult r = RunCommand({"xwd", "-root", "-silent"});
  Image root = ParseXwd(r.out);
  EXPECT_GT(root.width, 0) << "cannot read the screen with xwd: status " << r.status << ", " << r.out.size() << " bytes";
  return root;
}

void XServer::MovePointer(Point p) { RunCommand({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y)}); }

void XServer::PressButton() { RunCommand({"xdotool", "mousedown", "1"}); }

void XServer::ReleaseButton() { RunCommand({"xdotool", "mouseup", "1"}); }

void XServer::Cover(Box b, std::uint32_t colour) {
  Display* d = D(dpy_);
  XSetWindowAttributes attrs{};
  attrs.override_redirect = True;
  attrs.background_pixel = colour;
  cover_ = XCreateWindow(d, DefaultRootWindow(d), b.x, b.y, static_cast<unsigned>(b.w), static_cast<unsigned>(b.h),
                         0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attrs);
  XMapRaised(d, cover_);
  XSync(d, False);
}

void XServer::Uncover() {
  if (!cover_) return;
  XDestroyWindow(D(dpy_), cover_);
  XSync(D(dpy_), False);
  cover_ = 0;
}

void XServer::Resize(unsigned long window, int width, int height) {
  RunCommand({"xdotool", "windowsize", std::to_string(window), std::to_string(width), std::to_string(height)});
}

void XServer::Unmap(unsigned long window) { RunCommand({"xdotool", "windowunmap", "--sync", std::to_string(window)}); }

void XServer::Map(unsigned long window) { RunCommand({"xdotool", "windowmap", "--sync", std::to_string(window)}); }

void XServer::RequestClose(unsigned long window) {
  Display* d = D(dpy_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &e);
  XFlush(d);
}

}  // namespace e2e
