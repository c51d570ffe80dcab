// The X11 side of SDL windows: a release put back into Xlib's event queue.
// Relies on SDL_GetWindowWMInfo for the display and window, and on Xlib.
#include "window/toolkit/platform/x11/x11_pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>

bool PutBackX11ButtonRelease(SDL_Window* window, int sdlButton) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  // X numbers the buttons as SDL does: 1 left, 2 middle, 3 right.
  const unsigned heldMask = sdlButton == 1   ? Button1Mask
                            : sdlButton == 2 ? Button2Mask
                                             : Button3Mask;
  XEvent e{};
  XButtonEvent& b = e.xbutton;
  b.type = ButtonRelease;
  b.display = info.info.x11.display;
  b.window = info.info.x11.window;
  b.root = DefaultRootWindow(b.display);
  b.subwindow = None;
  b.time = CurrentTime;
  b.state = heldMask;  // the state before the event: the button down
  b.button = static_cast<unsigned>(sdlButton);
  b.same_screen = True;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  b.x = x;
  b.y = y;
  XPutBackEvent(b.display, &e);
  return true;
}
