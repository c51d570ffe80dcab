/*
 * Draws rectangles, lines, ellipses and pixel copies straight into a PixelView, keeping no state
 * between calls. Each drawing function first cuts the caller's clip to the view's bounds, so
 * coordinates may lie outside the view. Rectangles exclude their right and bottom edges while
 * spans within a row include both ends, hence the - 1 and + 1 where one becomes the other. The
 * bounds functions at the end draw nothing: they give a rectangle that encloses what a line or an
 * ellipse outline may touch.
 */
#include "window/toolkit/raster.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Pixels are written only through these, after clipping.
inline void FillSpanClipped(PixelView view, const TRect& clip, int y, int x0, int x1, Pixel c) {
  // Span [x0, x1] inclusive.
  if (y < clip.top || y >= clip.bottom) return;
  x0 = std::max(x0, clip.left);
  x1 = std::min(x1, clip.right - 1);
  if (x0 > x1) return;
  std::fill(view.Row(y) + x0, view.Row(y) + x1 + 1, c);
}

inline void PlotClipped(PixelView view, const TRect& clip, int x, int y, Pixel c) {
  if (clip.Contains(x, y)) view.Row(y)[x] = c;
}

// Division alone rounds toward zero; this rounds down, so -3 gives -2, which keeps spans at
// negative x correct.
int FloorDiv2(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

std::int64_t ISqrt(std::int64_t v) {
  if (v <= 0) return 0;
  // A double cannot hold every 64-bit value, so the loops correct the estimate to the largest r
  // with r * r <= v.
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

// The pixels of one row that lie inside the ellipse inscribed in box, as the
// inclusive span [x0, x1]; false when the row holds none.
//
// In doubled coordinates a pixel (px, py) has its centre at X = 2px+1-(l+r),
// Y = 2py+1-(t+b) from the ellipse's centre, and lies inside when
// X^2 H^2 + Y^2 W^2 <= W^2 H^2.
bool EllipseRowSpan(const TRect& box, int py, int& x0, int& x1) {
  const std::int64_t w = box.Width();
  const std::int64_t h = box.Height();
  if (w <= 0 || h <= 0 || py < box.top || py >= box.bottom) return false;
  const std::int64_t y = 2 * static_cast<std::int64_t>(py) + 1 - (box.top + box.bottom);
  // For a 4 x 4 box at 0,0, row 0 has y = -3, so m = ISqrt(7) = 2 and s = 3; lo = 1 and hi = 5
  // then give the span 1 to 2.
  const std::int64_t m = ISqrt(w * w * (h * h - y * y) / (h * h));  // largest |X| allowed
  const int s = box.left + box.right - 1;
  // X = 2px - s, so px = (X + s) / 2 for X of the same parity as s.
  const int lo = -static_cast<int>(m) + s;
  const int hi = static_cast<int>(m) + s;
  x0 = FloorDiv2(lo + 1);  // ceil(lo / 2)
  x1 = FloorDiv2(hi);
  return x0 <= x1;
}

TRect Shrink(const TRect& box, int d) {
  return {box.left + d, box.top + d, box.right - d, box.bottom - d};
}

}  // namespace

void RasterFillRect(PixelView view, const TRect& clip, const TRect& r, Pixel colour) {
  const TRect c = r.Intersect(clip).Intersect(view.Bounds());
  if (c.IsEmpty()) return;
  for (int y = c.top; y < c.bottom; ++y) std::fill(view.Row(y) + c.left, view.Row(y) + c.right, colour);
}

// Steps along the longer axis and leaves out the end point b, so a line with a equal to b draws
// nothing. From 0,0 to 4,2 at width 1 it plots 0,0, 1,0, 2,1 and 3,1.
void RasterLine(PixelView view, const TRect& clip0, TPoint a, TPoint b, int width, Pixel colour) {
  const TRect clip = clip0.Intersect(view.Bounds());
  if (clip.IsEmpty() || width < 1) return;
  // An even width puts its extra pixel on the positive side: width 4 covers offsets -1 to 2.
  const int lo = -(width - 1) / 2;
  const int hi = width / 2;
  const int dx = std::abs(b.x - a.x);
  const int dy = std::abs(b.y - a.y);
  const int sx = b.x >= a.x ? 1 : -1;
  const int sy = b.y >= a.y ? 1 : -1;
  int x = a.x;
  int y = a.y;
  if (dx >= dy) {
    int err = 2 * dy - dx;
    for (int i = 0; i < dx; ++i) {
      for (int o = lo; o <= hi; ++o) PlotClipped(view, clip, x, y + o, colour);
      if (err > 0) {
        y += sy;
        err -= 2 * dx;
      }
      err += 2 * dy;
      x += sx;
    }
  } else {
    int err = 2 * dx - dy;
    for (int i = 0; i < dy; ++i) {
      for (int o = lo; o <= hi; ++o) PlotClipped(view, clip, x + o, y, colour);
      if (err > 0) {
        x += sx;
        err -= 2 * dy;
      }
      err += 2 * dx;
      y += sy;
    }
  }
}

void RasterEllipse(PixelView view, const TRect& clip0, const TRect& box, const EllipsePaint& paint) {
  const TRect clip = clip0.Intersect(view.Bounds());
  if (clip.IsEmpty() || box.IsEmpty()) return;
  const int w = std::max(paint.penWidth, 0);
  // The pen straddles the box's edge: width 3 grows the outer ellipse by 1 and shrinks the inner
  // by 2.
  const int grow = w > 0 ? (w - 1) / 2 : 0;
  const TRect outer = Shrink(box, -grow);
  const TRect inner = w > 0 ? Shrink(box, w - grow) : box;
  const int top = std::max(outer.top, clip.top);
  const int bottom = std::min(outer.bottom, clip.bottom);
  for (int y = top; y < bottom; ++y) {
    int ox0, ox1;
    if (!EllipseRowSpan(outer, y, ox0, ox1)) continue;
    int ix0, ix1;
    const bool hasInner = EllipseRowSpan(inner, y, ix0, ix1);
    // Above, below or without an inner ellipse, the pen covers the whole row; ix0 and ix1 may be
    // unset here.
    if (!hasInner) {
      if (w > 0) FillSpanClipped(view, clip, y, ox0, ox1, paint.pen);
      continue;
    }
    if (w > 0) {
      FillSpanClipped(view, clip, y, ox0, ix0 - 1, paint.pen);
      FillSpanClipped(view, clip, y, ix1 + 1, ox1, paint.pen);
    }
    if (paint.fill) FillSpanClipped(view, clip, y, ix0, ix1, paint.brush);
  }
}

void RasterCopy(PixelView view, const TRect& clip, int x, int y, PixelView src) {
  const TRect dst = TRect::FromSize(x, y, src.width, src.height).Intersect(clip).Intersect(view.Bounds());
  if (dst.IsEmpty()) return;
  for (int row = dst.top; row < dst.bottom; ++row) {
    // Skips the source columns clipped off at the left: with x = -3 and dst.left = 0, copying
    // starts at column 3.
    const Pixel* from = src.Row(row - y) + (dst.left - x);
    std::copy(from, from + dst.Width(), view.Row(row) + dst.left);
  }
}

TRect LineBounds(TPoint a, TPoint b, int width) {
  const TRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                std::max(a.y, b.y) + 1};
  return r.Inflate(width / 2 + 1);
}

TRect EllipseBounds(const TRect& box, int penWidth) { return box.Inflate(std::max(penWidth, 1) / 2 + 1); }
