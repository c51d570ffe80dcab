#pragma once
// SDL's own ways of putting the window's 1x client pixels on the screen
// (SdlPresenter, sdl_video_driver.h), for drivers without a presenter of
// their own, or where theirs cannot work.

#include <memory>
#include <string>

#include "window/toolkit/platform/sdl_video_driver.h"

// SDL's window surface: on X11 the native shared-memory image. Null, with
// the reason in error, when the window has no surface SDL can write to.
std::unique_ptr<SdlPresenter> MakeSurfacePresenter(SDL_Window* window, std::string& error);
// A streaming texture on one of SDL's renderers, stretched without smoothing:
// for drivers, such as Wayland's, that offer no window surface of their own.
std::unique_ptr<SdlPresenter> MakeTexturePresenter(SDL_Window* window, std::string& error);
