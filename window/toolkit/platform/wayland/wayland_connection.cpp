// Wayland through SDL's connection (SDL_GetWindowWMInfo).

#include "window/toolkit/platform/wayland/wayland_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client-core.h>

// Reads libwayland's error code from the display SDL hands out, once info.version is filled in as
// SDL requires; a failed query or another subsystem gives false.
bool WaylandConnectionLost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
  return info.info.wl.display && wl_display_get_error(info.info.wl.display) != 0;
}
