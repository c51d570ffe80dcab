#pragma once
// Showing a 1x picture on a screen of whole-number scale.

#include "window/toolkit/graphics/types.h"

// The screen rectangle that shows r at the given scale.
constexpr TRect ScaledRect(const TRect& r, int scale) {
  return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

// Fills the screen rectangle `out` from the 1x picture `from`, each pixel
// repeated scale x scale times without smoothing: screen pixel (x, y) takes
// from's pixel (x / scale, y / scale). `to` points at the place for out's
// top-left pixel, and rows are `toStride` pixels apart. Callers keep out
// within ScaledRect(from.Bounds(), scale).
void RepeatPixels(PixelView from, int scale, const TRect& out, Pixel* to, int toStride);
