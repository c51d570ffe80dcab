// The X11 shared-memory presenter as one of the SDL backend's presenters.

#include "window/toolkit/platform/sdl/sdl_presenter.h"
#include "window/toolkit/platform/x11/x11_shm_presenter.h"

namespace {

// Present fails here in one case only, a lost connection, so a single fixed message covers every
// false it returns.
class X11ShmSdlPresenter : public SdlPresenter {
 public:
  explicit X11ShmSdlPresenter(std::unique_ptr<X11ShmPresenter> shm) : shm_(std::move(shm)) {}

  bool Present(PixelView frame, const TRect& r, int scale, std::string& error) override {
    if (shm_->Present(frame, r, scale)) return true;
    error = "lost the connection to the X server";
    return false;
  }
  bool Flush() override { return shm_->Flush(); }
  // Present only queues its puts with Xlib; Flush or Finish sends them on.
  bool SendsLater() const override { return true; }
  void Finish() override { shm_->Finish(); }

 private:
  std::unique_ptr<X11ShmPresenter> shm_;
};

}  // namespace

// On null, `error` holds the reason ForSdlWindow gave, so the caller can report it and present
// another way.
std::unique_ptr<SdlPresenter> MakeX11ShmPresenter(SDL_Window* window, std::string& error) {
  auto shm = X11ShmPresenter::ForSdlWindow(window, &error);
  if (!shm) return nullptr;
  return std::make_unique<X11ShmSdlPresenter>(std::move(shm));
}
