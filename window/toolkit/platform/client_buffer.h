#pragma once
// The window's client area at 1x, as the toolkit draws it and a backend
// presents it: pixels of the buffer's own, or memory the platform made
// (Windows' DIB section), and the part of a rectangle that lies in it.

#include <vector>

#include "window/toolkit/graphics/types.h"

class ClientBuffer {
 public:
  // Pixels of the buffer's own at a new size: what both sizes share is kept,
  // so that only newly exposed areas need drawing; the rest starts black.
  // False, with the pixels and size as they were, when the memory for the
  // new size cannot be had.
  bool Resize(int width, int height);
  // The platform's pixels, rows packed width apart; ours until Release.
  void Adopt(Pixel* pixels, int width, int height);
  // No client area any more.
  void Release();

  // The pixels; empty when there are none.
  PixelView Surface() const { return {pixels_, width_, height_, width_}; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The part of r inside the client area, empty when none of it is.
  TRect Clip(const TRect& r) const { return r.Intersect({0, 0, width_, height_}); }

 private:
  std::vector<Pixel> own_;
  Pixel* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};
