// SDL's wayland video driver (sdl_video_driver.h): SDL's word on the scale
// and a renderer's texture to present, and a lost connection told apart
// from a quit request. Relies on SDL's connection (SDL_GetWindowWMInfo) and
// on libwayland-client.

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client-core.h>

#include "window/toolkit/platform/sdl_video_driver.h"

namespace {

class WaylandVideoDriver : public SdlVideoDriver {
 public:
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
