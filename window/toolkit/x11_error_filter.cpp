// Provides FilterX11Errors; relies on Xlib, which SDL's X11 video driver
// uses underneath.
#include "window/toolkit/x11_error_filter.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

int (*previousHandler)(Display*, XErrorEvent*) = nullptr;

// 2026-12-16, SDL 2.26.5: SDL_WaitEvent is woken by a message that SDL
// sends to the window over a second connection to the X server. When the
// window is destroyed on a close while such a message is still on its way,
// the server answers it with BadWindow, and Xlib's default handler then
// ended the program with status 1 as SDL closed that connection. Nothing is
// lost with the message: the window it was meant to wake is gone.
int OnXError(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, e) : 0;
}

}  // namespace

void FilterX11Errors() {
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(OnXError);
  if (previous != OnXError) previousHandler = previous;
}
