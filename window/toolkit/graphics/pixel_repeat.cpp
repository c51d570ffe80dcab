/*
 * Enlarges a picture by a whole factor into a screen rectangle whose edges may cut through a
 * repeated pixel. Scale 1 is a plain row copy; otherwise one screen row is built from each picture
 * row and then duplicated downwards.
 */
#include "window/toolkit/graphics/pixel_repeat.h"

#include <algorithm>

namespace {

// The common case: whole picture pixels, at a scale the compiler knows.
template <int kScale>
void WidenWhole(const Pixel* src, int count, Pixel* to) {
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < kScale; ++k) to[i * kScale + k] = src[i];
}

}  // namespace

void RepeatPixels(PixelView from, int scale, const TRect& out, Pixel* to, int toStride) {
  if (out.IsEmpty()) return;
  const int w = out.Width();
  if (scale == 1) {
    for (int y = out.top; y < out.bottom; ++y, to += toStride)
      std::copy(from.Row(y) + out.left, from.Row(y) + out.right, to);
    return;
  }
  // Each picture row is widened once, then copied to the rows below it.
  const bool whole = out.left % scale == 0 && out.right % scale == 0;
  for (int y = out.top; y < out.bottom;) {
    const Pixel* src = from.Row(y / scale);
    if (whole && scale == 2) {
      WidenWhole<2>(src + out.left / 2, w / 2, to);
    } else if (whole && scale == 3) {
      WidenWhole<3>(src + out.left / 3, w / 3, to);
    } else {
      // Handles cut edges and other scales. At scale 3 with out spanning columns 4 to 8, pixel 1
      // fills 4 and 5, and pixel 2 fills 6 and 7.
      int x = out.left;
      for (int sx = out.left / scale; x < out.right; ++sx) {
        const Pixel p = src[sx];
        const int end = std::min(out.right, (sx + 1) * scale);
        for (; x < end; ++x) to[x - out.left] = p;
      }
    }
    // Screen rows left in this picture row: at scale 3, y = 4 gives 6 - 4 = 2, unless out ends
    // sooner.
    const int rows = std::min(out.bottom, (y / scale + 1) * scale) - y;
    for (int k = 1; k < rows; ++k)
      std::copy(to, to + w, to + static_cast<std::ptrdiff_t>(k) * toStride);
    to += static_cast<std::ptrdiff_t>(rows) * toStride;
    y += rows;
  }
}
