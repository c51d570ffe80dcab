/*
 * Manages a bitmap's row-by-row pixel buffer. Views point straight into it and resizing replaces
 * it, so take a new view after each resize.
 */
#include "window/toolkit/graphics/bitmap.h"

PixelView TBitmap::View() const {
  return {const_cast<Pixel*>(pixels_.data()), width_, height_, width_};
}

// Reading the rectangle also clears it.
TRect TBitmap::TakeDrawnRect() {
  const TRect r = drawn_;
  drawn_ = {};
  return r;
}

void TBitmap::Resize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  std::vector<Pixel> next(static_cast<std::size_t>(w) * h, ToPixel(clWhite));
  for (int y = 0; y < std::min(h, height_); ++y)
    for (int x = 0; x < std::min(w, width_); ++x) next[y * w + x] = pixels_[y * width_ + x];
  pixels_ = std::move(next);
  width_ = w;
  height_ = h;
}
