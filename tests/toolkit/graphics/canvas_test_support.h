#pragma once
// Small helpers for the canvas drawing tests: bitmaps pre-filled with a marker
// colour, pixel sets, and a text picture of a bitmap for failure messages.

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "window/toolkit/graphics/bitmap.h"

namespace canvas_test {

// Colours no primitive under test uses by accident; all three bytes differ so
// a byte-order slip shows.
constexpr TColor kPaper = RGBColor(250, 240, 230);
constexpr TColor kInk = RGBColor(10, 20, 30);
constexpr TColor kBrush = RGBColor(90, 160, 40);

using Point = std::pair<int, int>;  // (x, y)
using Points = std::set<Point>;

// Sizes bmp and paints every pixel with colour straight into its buffer, so
// the preparation does not rely on the primitives being tested.
inline void Prepare(TBitmap& bmp, int w, int h, TColor colour = kPaper) {
  bmp.SetSize(w, h);
  const PixelView v = bmp.View();
  for (int y = 0; y < h; ++y) std::fill(v.Row(y), v.Row(y) + w, ToPixel(colour));
}

// Every pixel of bmp whose colour is colour, read through the canvas.
inline Points PixelsOf(TBitmap& bmp, TColor colour) {
  Points out;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Canvas().Pixels(x, y) == colour) out.insert({x, y});
  return out;
}

// Every pixel of bmp that is no longer kPaper.
inline Points Changed(TBitmap& bmp) {
  Points out;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Canvas().Pixels(x, y) != kPaper) out.insert({x, y});
  return out;
}

inline Points Translate(const Points& p, int dx, int dy) {
  Points out;
  for (auto [x, y] : p) out.insert({x + dx, y + dy});
  return out;
}

// The smallest rectangle holding every point; empty for no points.
inline TRect BoundsOf(const Points& p) {
  TRect r;
  for (auto [x, y] : p) r = r.Union({x, y, x + 1, y + 1});
  return r;
}

// One character a pixel: '.' paper, '#' ink, 'o' brush, '?' anything else.
inline std::string Picture(TBitmap& bmp) {
  std::string s = "\n";
  for (int y = 0; y < bmp.Height(); ++y) {
    for (int x = 0; x < bmp.Width(); ++x) {
      const TColor c = bmp.Canvas().Pixels(x, y);
      s += c == kPaper ? '.' : c == kInk ? '#' : c == kBrush ? 'o' : '?';
    }
    s += '\n';
  }
  return s;
}

}  // namespace canvas_test
