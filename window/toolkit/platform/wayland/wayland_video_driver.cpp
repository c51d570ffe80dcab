// SDL's wayland video driver (sdl_video_driver.h), for when our own Wayland
// window (wayland_backend.h) cannot be had: SDL's word on the scale, a
// renderer's texture to present (which the SDL backend makes), and a lost
// connection told apart from a quit request. Relies on SDL's connection
// (SDL_GetWindowWMInfo) and on libwayland-client.

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client-core.h>

#include "window/toolkit/platform/sdl_video_driver.h"

namespace {

class WaylandVideoDriver : public SdlVideoDriver {
 public:
  // Our shared-memory presenter serves our own Wayland window; on SDL's,
  // whose surface SDL gives an EGL window, it is not used.
  std::unique_ptr<SdlPresenter> MakeOwnPresenter(SDL_Window* window, std::string& why) override {
    (void)window;
    why = "SDL's wayland driver gives the window's surface to EGL";
    return nullptr;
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
