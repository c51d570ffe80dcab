#pragma once
// The seam between the SDL backend (sdl/) and what one of SDL's video
// drivers needs beyond SDL (x11/, wayland/). SDL says the same about every
// driver; the scale, the ways to present, the window system's own events, a
// lost connection and the pointer's buttons differ, and each driver folder
// says what its driver does about them. A driver folder includes this
// header and no header of sdl/; sdl/ includes no driver folder's header.
//
// The drivers this build knows are listed in one table,
// sdl/sdl_video_drivers.cpp, by SDL's own names; any other driver SDL runs
// on gets the defaults below, which take SDL at its word.

#include <memory>
#include <string>

#include "window/toolkit/graphics/types.h"

struct SDL_Window;
struct SDL_SysWMmsg;

// A way of putting the window's client pixels on the screen. The backend
// keeps the picture at 1x in a buffer of its own; a presenter shows a part
// of it, converted to the screen's pixel format, each pixel repeated
// scale x scale times.
class SdlPresenter {
 public:
  virtual ~SdlPresenter() = default;
  // Shows frame's pixels inside r (1x client coordinates, within the frame).
  // False when the screen would not take them, with the reason in error.
  virtual bool Present(PixelView frame, const TRect& r, int scale, std::string& error) = 0;
  // Presenters that queue their work send it here; false, with the reason
  // in error, when the display is lost. Called when the backend looks for
  // input.
  virtual bool Flush(std::string& error) {
    (void)error;
    return true;
  }
  // Whether Present leaves work for Flush.
  virtual bool SendsLater() const { return false; }
  // Whether the presenter shows less than it was given, or shows it more
  // slowly, because the memory it wanted for the window's size could not be
  // had; it tries again when the size changes.
  virtual bool ShortOfMemory() const { return false; }
  // Sends everything and waits until the screen has it, before the window
  // goes.
  virtual void Finish() {}
  // The descriptor of a connection of the presenter's own to the display;
  // -1 where it has none. The idle wait watches it for a failure only: what
  // else comes on it, the presenter reads when it next presents.
  virtual int ConnectionDescriptor() const { return -1; }
};

// A window-system event that SDL passed on (SDL_SYSWMEVENT) and that
// matters to the backend.
struct SdlWindowNotice {
  enum class Kind { Other, Exposed, Destroyed };
  Kind kind = Kind::Other;
  TRect area;  // Exposed: in the window's screen pixels
};

class SdlVideoDriver {
 public:
  virtual ~SdlVideoDriver() = default;

  // Once SDL's video runs on this driver, before any window: the hints and
  // the kinds of event the driver relies on.
  virtual void Prepare() {}

  // Whether SDL's window units are screen pixels. Then the scale is the
  // desktop's (DesktopScale), stepped down until the window fits the
  // screen's work area, and stays; sizes and pointer positions come in
  // units of scale per client pixel. Otherwise the units are the
  // compositor's, and the scale is SDL's window pixels per unit, followed
  // on every resize.
  virtual bool UnitsAreScreenPixels() const { return false; }
  // The whole-number scale the desktop asks of windows on the window's
  // screen, before the window is fitted to the screen; asked only where
  // UnitsAreScreenPixels.
  virtual int DesktopScale(SDL_Window* window) {
    (void)window;
    return 1;
  }

  // A presenter of the driver's own, tried before SDL's; null, with the
  // reason in why, where there is none.
  virtual std::unique_ptr<SdlPresenter> MakeOwnPresenter(SDL_Window* window, std::string& why) {
    (void)window;
    why = "none on this video driver";
    return nullptr;
  }
  // Whether SDL's window surface can show the window; where it cannot, only
  // a renderer's texture can.
  virtual bool HasWindowSurface() const { return false; }
  // The depth of the window's screen in bits, for saying why nothing could
  // present; 0 when the driver cannot tell.
  virtual int ScreenDepth(SDL_Window* window) {
    (void)window;
    return 0;
  }

  // From now on, a failure of the window system about this window ends the
  // program with one line (display_failure.h).
  virtual void WatchWindow(SDL_Window* window) { (void)window; }
  // The window is about to go by our own hand, or to be made again by SDL.
  virtual void ForgetWindow() {}
  // Has the window system show `colour` in the window outside `picture`
  // (screen pixels), now and whenever that part is exposed; a window system
  // that cannot leaves it as it is.
  virtual void ShowColourOutside(SDL_Window* window, const TRect& picture, TColor colour) {
    (void)window;
    (void)picture;
    (void)colour;
  }
  // Undoes ShowColourOutside: the window system shows nothing of its own.
  virtual void StopShowingColour(SDL_Window* window) { (void)window; }
  // What a window-system event SDL passed on means.
  virtual SdlWindowNotice ReadSystemEvent(const SDL_SysWMmsg* msg) {
    (void)msg;
    return {};
  }
  // Whether the window system's own events (ReadSystemEvent) say which
  // areas to draw again: SDL's exposed events are then left aside, and a
  // resize needs only what the window system exposes drawn.
  virtual bool ReportsExposedAreas() const { return false; }
  // The descriptor of SDL's connection to the window system, on which
  // everything SDL's event pump reads arrives, so that an idle window can
  // sleep on it (poll) between events; -1 where the driver cannot say, and
  // SDL's own wait is used.
  virtual int ConnectionDescriptor(SDL_Window* window) {
    (void)window;
    return -1;
  }
  // Just before sleeping on that descriptor: sends the requests the window
  // system's client library still holds, and says whether events have been
  // read off the connection already and wait in the library's own queue,
  // where the descriptor shows nothing of them.
  virtual bool EventsAlreadyRead(SDL_Window* window) {
    (void)window;
    return false;
  }

  // When SDL asks to quit: why, if the connection to the display is what
  // failed; empty otherwise.
  virtual std::string LostConnection(SDL_Window* window) {
    (void)window;
    return {};
  }

  // Whether SDL's global pointer state tells the buttons really held;
  // elsewhere it is only SDL's own count of presses and releases.
  virtual bool KnowsHeldButtons() const { return false; }
  // Puts a release of an SDL button (SDL_BUTTON_LEFT...) back for SDL to
  // take at its next pump, so that it stops counting the button as held.
  // False where the driver cannot.
  virtual bool PutBackButtonRelease(SDL_Window* window, int sdlButton) {
    (void)window;
    (void)sdlButton;
    return false;
  }
};

// Each driver folder's entry in the table.
std::unique_ptr<SdlVideoDriver> MakeX11VideoDriver();      // x11/
std::unique_ptr<SdlVideoDriver> MakeWaylandVideoDriver();  // wayland/
