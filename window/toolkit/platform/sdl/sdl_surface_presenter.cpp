// Presenting through SDL's window surface. On X11 (with the framebuffer
// acceleration hint off) the surface is an MIT-SHM image in the screen's own
// format, and a present puts only the changed rectangle. A surface SDL
// cannot make at the window's size is a shortage of memory, not a failure.

#include <SDL.h>

#include <vector>

#include "window/toolkit/graphics/pixel_repeat.h"
#include "window/toolkit/platform/sdl/sdl_presenter.h"

namespace {

bool IsXrgb(Uint32 format) {
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

class SurfacePresenter : public SdlPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  bool Present(PixelView frame, const TRect& r, int scale, std::string& error) override {
    // The surface is made again after every resize, and the memory for it
    // may not be had at the new size: then nothing shows until a present
    // finds it again.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    noSurface_ = s == nullptr;
    if (!s) return true;
    const TRect out = ScaledRect(r, scale).Intersect({0, 0, s->w, s->h});
    if (out.IsEmpty()) return true;
    const int w = out.Width(), h = out.Height();
    auto* to = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(out.top) * s->pitch +
               out.left * s->format->BytesPerPixel;
    if (IsXrgb(s->format->format)) {
      RepeatPixels(frame, scale, out, reinterpret_cast<Pixel*>(to), s->pitch / 4);
    } else {
      // Other depths: repeat into XRGB first, then let SDL convert exactly.
      scratch_.resize(static_cast<std::size_t>(w) * h);
      RepeatPixels(frame, scale, out, scratch_.data(), w);
      if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, scratch_.data(), w * 4, s->format->format,
                            to, s->pitch) != 0) {
        error = SDL_GetError();
        return false;
      }
    }
    const SDL_Rect rect{out.left, out.top, out.Width(), out.Height()};
    if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) {
      error = SDL_GetError();
      return false;
    }
    return true;
  }

  bool ShortOfMemory() const override { return noSurface_; }

 private:
  SDL_Window* window_;
  std::vector<Pixel> scratch_;
  bool noSurface_ = false;
};

}  // namespace

std::unique_ptr<SdlPresenter> MakeSurfacePresenter(SDL_Window* window, std::string& error) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s) {
    error = SDL_GetError();
    return nullptr;
  }
  // Every format SDL can convert to will do; that leaves out palettes.
  if (SDL_ISPIXELFORMAT_INDEXED(s->format->format) || s->format->BytesPerPixel < 2) {
    error = std::string("no conversion to the window's pixel format ") +
            SDL_GetPixelFormatName(s->format->format);
    return nullptr;
  }
  return std::make_unique<SurfacePresenter>(window);
}
