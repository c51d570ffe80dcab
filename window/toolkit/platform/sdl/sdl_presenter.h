#pragma once
// Ways of putting the window's 1x client pixels on the screen through SDL.
// The backend keeps the picture at 1x in a buffer of its own; a presenter
// shows a part of it, converted to the screen's pixel format and with each
// pixel repeated scale x scale times.

#include <memory>
#include <string>

#include "window/toolkit/graphics/types.h"

struct SDL_Window;

class SdlPresenter {
 public:
  virtual ~SdlPresenter() = default;
  // Shows frame's pixels inside r (1x client coordinates, within the frame).
  // False when the screen would not take them, with the reason in error.
  virtual bool Present(PixelView frame, const TRect& r, int scale, std::string& error) = 0;
  // Presenters that queue their work send it here; false when the display
  // is lost. Called when the backend looks for input.
  virtual bool Flush() { return true; }
  // Whether Present leaves work for Flush.
  virtual bool SendsLater() const { return false; }
  // Sends everything and waits until the screen has it, before the window
  // goes.
  virtual void Finish() {}
};

// Our own MIT-SHM puts on a connection of our own (x11_shm_presenter.h),
// never waiting for the server. Null, with the reason in error, where the
// X server cannot share memory with us.
std::unique_ptr<SdlPresenter> MakeX11ShmPresenter(SDL_Window* window, std::string& error);
// SDL's window surface: on X11 the native shared-memory image. Null, with
// the reason in error, when the window has no surface SDL can write to.
std::unique_ptr<SdlPresenter> MakeSurfacePresenter(SDL_Window* window, std::string& error);
// A streaming texture on one of SDL's renderers, stretched without smoothing:
// for drivers, such as Wayland's, that offer no window surface of their own.
std::unique_ptr<SdlPresenter> MakeTexturePresenter(SDL_Window* window, std::string& error);
