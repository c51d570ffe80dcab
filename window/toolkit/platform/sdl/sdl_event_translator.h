#pragma once
// What the toolkit makes of one SDL event (backend.h's BackendEvent), apart
// from fetching events, so that it can be fed made-up ones: pointer
// positions brought back to client pixels, the three buttons, the keys the
// toolkit knows, exposed areas, size changes and close requests.

#include <SDL.h>

#include "window/toolkit/platform/backend.h"
#include "window/toolkit/platform/sdl_video_driver.h"

class SdlEventTranslator {
 public:
  // What translating asks of the window.
  class Window {
   public:
    virtual ~Window() = default;
    // The window's size changed: follows it. False while there is no window
    // or it is above the largest size we draw; else the new client size,
    // and in drawAll whether everything must be drawn whatever the window
    // system exposes (the client area it had did not show all it should).
    virtual bool FollowSize(int& clientWidth, int& clientHeight, bool& drawAll) = 0;
    // A window-system event SDL passed on.
    virtual SdlWindowNotice ReadSystemEvent(const SDL_SysWMmsg* msg) = 0;
    // SDL asks to quit (the program may end here when the display is gone).
    virtual void QuitRequested() = 0;
  };

  explicit SdlEventTranslator(Window& window) : window_(window) {}

  int scale = 1;          // screen pixels per client pixel
  int unitsPerPixel = 1;  // SDL's window units per client pixel
  // The window system's own events say which areas to draw again
  // (SdlVideoDriver::ReportsExposedAreas).
  bool driverExposes = false;

  // A release of this SDL button (SDL_BUTTON_LEFT...) was put back for SDL
  // to take, and the toolkit has delivered it already: SDL's copy is left
  // out.
  void ExpectPutBackRelease(int sdlButton) { putBackReleases_ |= SDL_BUTTON(sdlButton); }

  // The toolkit's event for e in out; false when e means nothing to it.
  bool Translate(const SDL_Event& e, BackendEvent& out);

 private:
  // True, once, for the release of a button whose release was put back.
  bool TakePutBackRelease(const SDL_MouseButtonEvent& e);

  Window& window_;
  unsigned putBackReleases_ = 0;  // SDL button masks
};
