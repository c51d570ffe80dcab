// How the window system recognises the program's window through SDL2: its
// class name and its icon.

#include <SDL.h>

#include "window/toolkit/platform/sdl/sdl_backend.h"

void SdlBackend::SetApplicationId(const std::string& id) {
  // SDL reads these from the environment only, when its video starts.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 1);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 1);
}

void SdlBackend::SetWindowIcon(const PixelView& icon) {
  if (!window_ || !icon.pixels) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels, icon.width, icon.height, 32,
                                                      icon.stride * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;  // the window merely goes without an icon
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}
