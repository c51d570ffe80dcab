// SDL's wayland video driver (sdl_video_driver.h): SDL's word on the scale,
// our own shared-memory presenter on SDL's surface (else a renderer's
// texture, which the SDL backend makes), and a lost connection told apart
// from a quit request. Relies on SDL's connection (SDL_GetWindowWMInfo), on
// libwayland-client and on wayland_shm_presenter.

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client-core.h>

#include "window/toolkit/platform/sdl_video_driver.h"
#include "window/toolkit/platform/wayland/wayland_shm_presenter.h"

namespace {

// Our shared-memory presenter as one of the SDL backend's presenters.
class ShmPresenter : public SdlPresenter {
 public:
  explicit ShmPresenter(std::unique_ptr<WaylandShmPresenter> shm) : shm_(std::move(shm)) {}

  bool Present(PixelView frame, const TRect& r, int scale, std::string& error) override {
    if (shm_->Present(frame, r, scale)) return true;
    error = shm_->Failure();
    return false;
  }
  bool Flush(std::string& error) override {
    if (shm_->Flush()) return true;
    error = shm_->Failure();
    return false;
  }
  bool SendsLater() const override { return true; }
  void AfterPump() override { shm_->NoteEventPump(); }
  bool ShortOfMemory() const override { return shm_->ShortOfMemory(); }
  void Finish() override { shm_->Finish(); }

 private:
  std::unique_ptr<WaylandShmPresenter> shm_;
};

class WaylandVideoDriver : public SdlVideoDriver {
 public:
  std::unique_ptr<SdlPresenter> MakeOwnPresenter(SDL_Window* window, std::string& why) override {
    auto shm = WaylandShmPresenter::ForSdlWindow(window, &why);
    if (!shm) return nullptr;
    return std::make_unique<ShmPresenter>(std::move(shm));
  }

  // SDL reports no more than a quit request when the compositor goes away.
  std::string LostConnection(SDL_Window* window) override {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return {};
    if (!info.info.wl.display || wl_display_get_error(info.info.wl.display) == 0) return {};
    return "lost the connection to the Wayland compositor";
  }
};

}  // namespace

std::unique_ptr<SdlVideoDriver> MakeWaylandVideoDriver() {
  return std::make_unique<WaylandVideoDriver>();
}
