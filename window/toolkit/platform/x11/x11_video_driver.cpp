// SDL's x11 video driver (sdl_video_driver.h): the scale from Xft.dpi, our
// own shared-memory presenter before SDL's native window surface, X's
// expose and destroy events through SDL's system messages, X errors and a
// lost connection, the connections an idle window sleeps on, and a button
// release put back into Xlib's queue.
// Relies on x11_display, x11_pointer and x11_shm_presenter.

#include <SDL.h>

#include "window/toolkit/platform/display_scale.h"
#include "window/toolkit/platform/sdl_video_driver.h"
#include "window/toolkit/platform/x11/x11_display.h"
#include "window/toolkit/platform/x11/x11_pointer.h"
#include "window/toolkit/platform/x11/x11_shm_presenter.h"

namespace {

// Our shared-memory presenter as one of the SDL backend's presenters.
class ShmPresenter : public SdlPresenter {
 public:
  explicit ShmPresenter(std::unique_ptr<X11ShmPresenter> shm) : shm_(std::move(shm)) {}

  bool Present(PixelView frame, const TRect& r, int scale, std::string& error) override {
    return shm_->Present(frame, r, scale) || Lost(error);
  }
  bool Flush(std::string& error) override { return shm_->Flush() || Lost(error); }
  bool SendsLater() const override { return true; }
  bool ShortOfMemory() const override { return shm_->ShortOfMemory(); }
  void Finish() override { shm_->Finish(); }
  int ConnectionDescriptor() const override { return shm_->ConnectionDescriptor(); }

 private:
  static bool Lost(std::string& error) {
    error = "lost the connection to the X server";
    return false;
  }
  std::unique_ptr<X11ShmPresenter> shm_;
};

class X11VideoDriver : public SdlVideoDriver {
 public:
  void Prepare() override {
    // Without a GPU, SDL's default window surface goes through software
    // OpenGL; with the hint off it is an MIT-SHM image in the screen's own
    // format, several times quicker (bench/README.md). Other drivers would
    // be left with no surface at all, so only here.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // X's expose events carry the area to draw again; SDL's do not.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }

  // X has no scale of its own: the desktop says it through Xft.dpi, and the
  // window is made scale times larger in screen pixels.
  bool UnitsAreScreenPixels() const override { return true; }
  int DesktopScale(SDL_Window* window) override { return ScaleForDpi(X11XftDpi(window)); }

  std::unique_ptr<SdlPresenter> MakeOwnPresenter(SDL_Window* window, std::string& why) override {
    auto shm = X11ShmPresenter::ForSdlWindow(window, &why);
    if (!shm) return nullptr;
    return std::make_unique<ShmPresenter>(std::move(shm));
  }
  bool HasWindowSurface() const override { return true; }
  int ScreenDepth(SDL_Window* window) override { return X11ScreenDepth(window); }

  void WatchWindow(SDL_Window* window) override { WatchX11Window(window); }
  void ForgetWindow() override { ForgetX11Window(); }
  void ShowColourOutside(SDL_Window* window, const TRect& picture, TColor colour) override {
    SetX11WindowBackground(window, colour, picture);
  }
  void StopShowingColour(SDL_Window* window) override { ClearX11WindowBackground(window); }
  SdlWindowNotice ReadSystemEvent(const SDL_SysWMmsg* msg) override { return ReadX11Event(msg); }
  bool ReportsExposedAreas() const override { return true; }
  int ConnectionDescriptor(SDL_Window* window) override { return X11ConnectionDescriptor(window); }
  bool EventsAlreadyRead(SDL_Window* window) override {
    return X11FlushAndFindQueuedEvents(window);
  }
  // A lost connection ends the program in Xlib's handler (WatchX11Window).

  bool KnowsHeldButtons() const override { return true; }
  bool PutBackButtonRelease(SDL_Window* window, int sdlButton) override {
    return PutBackX11ButtonRelease(window, sdlButton);
  }
};

}  // namespace

std::unique_ptr<SdlVideoDriver> MakeX11VideoDriver() { return std::make_unique<X11VideoDriver>(); }
