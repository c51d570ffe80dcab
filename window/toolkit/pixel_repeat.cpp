/*
 * Writes the part `out` of a picture enlarged by a whole factor, with out's top-left pixel landing
 * at to[0]. `out` is in enlarged coordinates and may begin or end in the middle of a repeated
 * pixel.
 */
#include "window/toolkit/pixel_repeat.h"

#include <algorithm>

void RepeatPixels(PixelView from, int scale, const TRect& out, Pixel* to, int toStride) {
  if (out.IsEmpty()) return;
  const int w = out.Width();
  if (scale == 1) {
    for (int y = out.top; y < out.bottom; ++y, to += toStride)
      std::copy(from.Row(y) + out.left, from.Row(y) + out.right, to);
    return;
  }
  // Each picture row is widened once, then copied to the rows below it.
  for (int y = out.top; y < out.bottom;) {
    const Pixel* src = from.Row(y / scale);
    int x = out.left;
    for (int sx = out.left / scale; x < out.right; ++sx) {
      const Pixel p = src[sx];
      const int end = std::min(out.right, (sx + 1) * scale);
      for (; x < end; ++x) to[x - out.left] = p;
    }
    // The first band may be partial: with scale 3 and out.top 4, picture row 1 covers rows 3 to 5,
    // leaving 2.
    const int rows = std::min(out.bottom, (y / scale + 1) * scale) - y;
    for (int k = 1; k < rows; ++k)
      std::copy(to, to + w, to + static_cast<std::ptrdiff_t>(k) * toStride);
    to += static_cast<std::ptrdiff_t>(rows) * toStride;
    y += rows;
  }
}
