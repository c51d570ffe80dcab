// X11 through SDL's connection (SDL_GetWindowWMInfo): resources, depth,
// error handling and the events SDL does not report.

#include "window/toolkit/platform/x11/x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xresource.h>

#include <algorithm>

#include "window/toolkit/platform/display_failure.h"

namespace {

Display* DisplayOf(SDL_Window* window, ::Window* id = nullptr) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  if (id) *id = info.info.x11.window;
  return info.info.x11.display;
}

// The watched window; errors about it mean it is gone.
::Window watched = 0;

int OnXError(Display* d, XErrorEvent* e) {
  // SDL wakes a blocked SDL_WaitEvent with a message it sends the window
  // over a second connection (sdl_backend.cpp's WaitEvent; the wait there
  // on X11 does not use it). A window we destroyed while such a message was
  // on its way makes the server answer it with BadWindow; nothing is lost
  // with it, as the window it was to wake is gone.
  if (e->error_code == BadWindow && e->request_code == X_SendEvent && e->resourceid != watched)
    return 0;
  if (watched != 0 && e->resourceid == watched &&
      (e->error_code == BadWindow || e->error_code == BadDrawable)) {
    ExitForDisplayFailure("the window was destroyed by another program");
  }
  char text[256] = "";
  XGetErrorText(d, e->error_code, text, sizeof text);
  ExitForDisplayFailure(std::string("the X server refused a request: ") + text + " (request " +
                        std::to_string(e->request_code) + "." + std::to_string(e->minor_code) +
                        ")");
}

int OnXIoError(Display* d) {
  ExitForDisplayFailure(std::string("lost the connection to the X server ") + DisplayString(d));
}

}  // namespace

std::string X11XftDpi(SDL_Window* window) {
  Display* d = DisplayOf(window);
  const char* resources = d ? XResourceManagerString(d) : nullptr;
  if (!resources) return {};
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  std::string dpi;
  char* type = nullptr;
  XrmValue value{};
  if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
    dpi.assign(value.addr, value.size > 0 ? value.size - 1 : 0);
  if (db) XrmDestroyDatabase(db);
  return dpi;
}

int X11ScreenDepth(SDL_Window* window) {
  Display* d = DisplayOf(window);
  return d ? DefaultDepth(d, DefaultScreen(d)) : 0;
}

int X11ConnectionDescriptor(SDL_Window* window) {
  Display* d = DisplayOf(window);
  return d ? ConnectionNumber(d) : -1;
}

bool X11FlushAndFindQueuedEvents(SDL_Window* window) {
  Display* d = DisplayOf(window);
  if (!d) return false;
  XFlush(d);
  return XEventsQueued(d, QueuedAlready) > 0;
}

void WatchX11Window(SDL_Window* window) {
  ::Window id = 0;
  if (!DisplayOf(window, &id)) return;
  watched = id;
  // Handlers are process-wide; SDL sets its own only around single calls
  // and puts ours back after them.
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIoError);
}

void ForgetX11Window() { watched = 0; }

void SetX11WindowBackground(SDL_Window* window, TColor colour, const TRect& picture) {
  ::Window id = 0;
  Display* d = DisplayOf(window, &id);
  if (!d) return;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, id, &a)) return;
  // The window is 24-bit xRGB (TrueColor or a pass-through DirectColor) or
  // 16-bit, where SDL converts; the nearest pixel of its visual's masks.
  const auto channel = [](unsigned v, unsigned long mask) -> unsigned long {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    return ((v * top + 127) / 255) << shift;
  };
  const Pixel p = ToPixel(colour);
  XSetWindowBackground(d, id,
                       channel((p >> 16) & 0xFF, a.visual->red_mask) |
                           channel((p >> 8) & 0xFF, a.visual->green_mask) |
                           channel(p & 0xFF, a.visual->blue_mask));
  // Right of the picture, then below it.
  if (a.width > picture.right)
    XClearArea(d, id, picture.right, 0, static_cast<unsigned>(a.width - picture.right),
               static_cast<unsigned>(a.height), False);
  if (a.height > picture.bottom)
    XClearArea(d, id, 0, picture.bottom, static_cast<unsigned>(std::min(a.width, picture.right)),
               static_cast<unsigned>(a.height - picture.bottom), False);
  XFlush(d);
}

void ClearX11WindowBackground(SDL_Window* window) {
  ::Window id = 0;
  Display* d = DisplayOf(window, &id);
  if (!d) return;
  XSetWindowBackgroundPixmap(d, id, None);
  XFlush(d);
}

SdlWindowNotice ReadX11Event(const SDL_SysWMmsg* msg) {
  SdlWindowNotice notice;
  if (!msg || msg->subsystem != SDL_SYSWM_X11 || watched == 0) return notice;
  const XEvent& e = msg->msg.x11.event;
  if (e.type == Expose && e.xexpose.window == watched) {
    notice.kind = SdlWindowNotice::Kind::Exposed;
    notice.area = TRect::FromSize(e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height);
  } else if (e.type == DestroyNotify && e.xdestroywindow.window == watched) {
    notice.kind = SdlWindowNotice::Kind::Destroyed;
  }
  return notice;
}
