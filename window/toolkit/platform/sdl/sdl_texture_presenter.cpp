// Presenting through a streaming texture on an SDL renderer, for video
// drivers without a window surface of their own (Wayland's). The texture
// holds the 1x picture; only the changed rectangle is uploaded, and the
// renderer repeats each pixel scale x scale times with nearest-pixel
// sampling. A renderer's back buffer is undefined after each present, so the
// whole texture is drawn every time.

#include <SDL.h>

#include "window/toolkit/platform/sdl/sdl_presenter.h"

namespace {

class TexturePresenter : public SdlPresenter {
 public:
  explicit TexturePresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TexturePresenter() override {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  bool Present(PixelView frame, const TRect& r, int scale, std::string& error) override {
    TRect update = r;
    if (!texture_ || width_ != frame.width || height_ != frame.height) {
      // A texture that cannot be had at the new size leaves the old one
      // showing what fits in it.
      SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                            SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
      short_ = !made && texture_;
      if (made) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = made;
        if (SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest) != 0) {
          error = SDL_GetError();
          return false;
        }
        width_ = frame.width;
        height_ = frame.height;
        update = frame.Bounds();
      } else if (!texture_) {
        error = SDL_GetError();
        return false;
      }
    }
    update = update.Intersect({0, 0, width_, height_});
    if (!update.IsEmpty()) {
      const SDL_Rect rect{update.left, update.top, update.Width(), update.Height()};
      if (SDL_UpdateTexture(texture_, &rect, frame.Row(update.top) + update.left,
                            frame.stride * 4) != 0) {
        error = SDL_GetError();
        return false;
      }
    }
    const SDL_Rect whole{0, 0, width_ * scale, height_ * scale};
    if (SDL_RenderCopy(renderer_, texture_, nullptr, &whole) != 0) {
      error = SDL_GetError();
      return false;
    }
    SDL_RenderPresent(renderer_);
    return true;
  }

  bool ShortOfMemory() const override { return short_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool short_ = false;  // texture_ is smaller than the frame
};

}  // namespace

std::unique_ptr<SdlPresenter> MakeTexturePresenter(SDL_Window* window, std::string& error) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<TexturePresenter>(renderer);
}
