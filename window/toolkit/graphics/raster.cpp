#include "window/toolkit/graphics/raster.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Stores c into n pixels; callers clip. Short runs, most of a circle's
// outline, take a plain loop; long ones the processor's string store
// (rep stos), which writes whole cache lines without reading them first but
// starts slowly; the runs between glibc's wmemset, with the widest vector
// stores the processor has. bench/README.md has the figures behind the
// thresholds.
inline void FillPixels(Pixel* p, std::size_t n, Pixel c) {
  if (n <= 4) {
    for (std::size_t i = 0; i < n; ++i) p[i] = c;
    return;
  }
#if defined(__x86_64__) || defined(__i386__)
  if (n >= 16384) {
    asm volatile("rep stosl" : "+D"(p), "+c"(n) : "a"(c) : "memory");
    return;
  }
#endif
  if constexpr (sizeof(wchar_t) == sizeof(Pixel)) {
    if (n >= 32) {
      std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(c), n);
      return;
    }
  }
  std::fill(p, p + n, c);
}

// Copies n pixels. Long runs take the string move (rep movsb), which beats
// memcpy on the rows of a frame; it copies forwards, so runs that overlap
// take std::copy.
inline void CopyPixels(Pixel* to, const Pixel* from, std::size_t n) {
#if defined(__x86_64__) || defined(__i386__)
  const auto t = reinterpret_cast<std::uintptr_t>(to);
  const auto f = reinterpret_cast<std::uintptr_t>(from);
  const std::size_t bytes = n * sizeof(Pixel);
  if (n >= 256 && (t + bytes <= f || f + bytes <= t)) {
    std::size_t count = bytes;
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    return;
  }
#endif
  std::copy(from, from + n, to);
}

// The first index below n where a and b differ, or n. Whole blocks are
// compared with a fixed-size memcmp, which the compiler turns into a few
// vector compares.
inline std::size_t FirstDifference(const Pixel* a, const Pixel* b, std::size_t n) {
  constexpr std::size_t kBlock = 16;
  std::size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock * sizeof(Pixel)) == 0) i += kBlock;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// One past the last index below n where a and b differ, or 0.
inline std::size_t EndOfDifference(const Pixel* a, const Pixel* b, std::size_t n) {
  constexpr std::size_t kBlock = 16;
  std::size_t i = n;
  while (i >= kBlock && std::memcmp(a + i - kBlock, b + i - kBlock, kBlock * sizeof(Pixel)) == 0)
    i -= kBlock;
  while (i > 0 && a[i - 1] == b[i - 1]) --i;
  return i;
}

// Asks the processor to fetch n pixels into its caches, without waiting.
inline void PrefetchPixels(const Pixel* p, std::size_t n) {
  const auto* bytes = reinterpret_cast<const char*>(p);
  for (std::size_t i = 0; i < n * sizeof(Pixel); i += 64) __builtin_prefetch(bytes + i);
}

// How many rows ahead a fill or copy of many rows asks for its pixels.
constexpr int kRowsAhead = 3;

// Fills the part of the inclusive span [x0, x1] of row y that lies in clip.
inline void FillSpanClipped(PixelView view, const TRect& clip, int y, int x0, int x1, Pixel c) {
  if (y < clip.top || y >= clip.bottom) return;
  x0 = std::max(x0, clip.left);
  x1 = std::min(x1, clip.right - 1);
  if (x0 > x1) return;
  FillPixels(view.Row(y) + x0, static_cast<std::size_t>(x1 - x0 + 1), c);
}

int FloorDiv2(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

std::int64_t ISqrt(std::int64_t v) {
  if (v <= 0) return 0;
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

// The rows of the upper half of the ellipse inscribed in a box, from top to
// bottom: for each row, the pixels that lie inside the ellipse, as the
// inclusive span [x0, x1].
//
// In doubled coordinates a pixel (px, py) has its centre at X = 2px+1-(l+r),
// Y = 2py+1-(t+b) from the ellipse's centre, and lies inside when
// X^2 H^2 + Y^2 W^2 <= W^2 H^2. A row's pixels are those with |X| <= m, where
// m is the largest integer with m^2 H^2 <= W^2 (H^2 - Y^2) =: L. Down the
// upper half |Y| shrinks, so L grows and m never falls: each row steps the
// previous row's m up while (m+1)^2 H^2 <= L, with L and the square kept up
// to date by additions. The first row asked for takes a root.
class UpperHalfRows {
 public:
  explicit UpperHalfRows(const TRect& box)
      : box_(box),
        w2_(std::int64_t{box.Width()} * box.Width()),
        h2_(std::int64_t{box.Height()} * box.Height()),
        s_(box.left + box.right - 1) {}

  // False when row py holds no pixel of the ellipse. Rows are asked for in
  // increasing order and lie in the upper half: py <= (top + bottom - 1) / 2.
  bool Span(int py, int& x0, int& x1) {
    if (box_.IsEmpty() || py < box_.top || py >= box_.bottom) return false;
    if (started_ && py == row_ + 1) {
      limit_ += dLimit_;
      dLimit_ -= 8 * w2_;
      while (next_ <= limit_) {
        ++m_;
        next_ += dNext_;
        dNext_ += 2 * h2_;
      }
    } else {
      const std::int64_t y = 2 * static_cast<std::int64_t>(py) + 1 - (box_.top + box_.bottom);
      limit_ = w2_ * (h2_ - y * y);
      m_ = ISqrt(limit_ / h2_);
      next_ = (m_ + 1) * (m_ + 1) * h2_;
      dNext_ = (2 * m_ + 3) * h2_;
      // L for row py+1 is L - W^2 (4Y + 4).
      dLimit_ = -w2_ * (4 * y + 4);
      started_ = true;
    }
    row_ = py;
    // X = 2px - s, so px = (X + s) / 2 for X of the same parity as s.
    const int m = static_cast<int>(m_);
    x0 = (s_ - m + 1) >> 1;  // ceil((s - m) / 2)
    x1 = (s_ + m) >> 1;
    return x0 <= x1;
  }

 private:
  TRect box_;
  std::int64_t w2_;
  std::int64_t h2_;
  int s_;
  bool started_ = false;
  int row_ = 0;
  std::int64_t m_ = 0;
  std::int64_t limit_ = 0;   // L of row row_
  std::int64_t dLimit_ = 0;  // what L gains on the next row
  std::int64_t next_ = 0;    // (m + 1)^2 H^2
  std::int64_t dNext_ = 0;   // what next_ gains when m grows by one
};

// One row of an ellipse: the outer ellipse's pixels [ox0, ox1] (none when
// ox0 > ox1) and, when hasInner, the inner one's [ix0, ix1].
struct EllipseRow {
  int ox0, ox1;
  int ix0, ix1;
  bool hasInner;
};

// Paints one row: the outline is what lies between the two ellipses, the
// brush fills the inner one. fill(x0, x1, colour) paints the inclusive span
// [x0, x1] and ignores an empty one.
template <typename FillSpan>
inline void PaintEllipseRow(const EllipseRow& r, const EllipsePaint& paint, FillSpan fill) {
  const bool outline = paint.penWidth > 0;
  if (!r.hasInner) {
    if (outline) fill(r.ox0, r.ox1, paint.pen);
    return;
  }
  if (outline) {
    fill(r.ox0, r.ix0 - 1, paint.pen);
    fill(r.ix1 + 1, r.ox1, paint.pen);
  }
  if (paint.fill) fill(r.ix0, r.ix1, paint.brush);
}

TRect Shrink(const TRect& box, int d) {
  return {box.left + d, box.top + d, box.right - d, box.bottom - d};
}

}  // namespace

void RasterFillRect(PixelView view, const TRect& clip, const TRect& r, Pixel colour) {
  const TRect c = r.Intersect(clip).Intersect(view.Bounds());
  if (c.IsEmpty()) return;
  // Whole rows of a buffer without padding are one run.
  if (c.left == 0 && c.right == view.width && view.stride == view.width) {
    FillPixels(view.Row(c.top), static_cast<std::size_t>(c.Width()) * c.Height(), colour);
    return;
  }
  // Rows of a part of the picture are mostly out of the caches; asking for
  // them a few ahead keeps many fetches in flight at once.
  const auto n = static_cast<std::size_t>(c.Width());
  for (int y = c.top; y < c.bottom; ++y) {
    if (y + kRowsAhead < c.bottom) PrefetchPixels(view.Row(y + kRowsAhead) + c.left, n);
    FillPixels(view.Row(y) + c.left, n, colour);
  }
}

void RasterLine(PixelView view, const TRect& clip0, TPoint a, TPoint b, int width, Pixel colour) {
  const TRect clip = clip0.Intersect(view.Bounds());
  if (clip.IsEmpty() || width < 1) return;
  // Bresenham along the major axis (x when |dx| >= |dy|). Each step lights
  // the pen's cross-section, offsets lo .. hi across the minor axis, then
  // moves one along the major axis and, when the error term says so, one
  // along the minor axis.
  struct Axis {
    std::int64_t from, to;  // the line's end points on this axis
    int clipLo, clipHi;     // the clip's extent, end exclusive
    std::ptrdiff_t stride;  // pixels between neighbours along this axis
  };
  const Axis ax{a.x, b.x, clip.left, clip.right, 1};
  const Axis ay{a.y, b.y, clip.top, clip.bottom, view.stride};
  const bool xMajor = std::abs(ax.to - ax.from) >= std::abs(ay.to - ay.from);
  const Axis& major = xMajor ? ax : ay;
  const Axis& minor = xMajor ? ay : ax;
  const std::int64_t dMajor = std::abs(major.to - major.from);
  const std::int64_t dMinor = std::abs(minor.to - minor.from);
  if (dMajor == 0) return;
  const int sMajor = major.to >= major.from ? 1 : -1;
  const int sMinor = minor.to >= minor.from ? 1 : -1;

  // Clip once along the major axis: steps i0 .. i1 - 1 lie inside.
  std::int64_t i0, i1;
  if (sMajor > 0) {
    i0 = std::max<std::int64_t>(0, major.clipLo - major.from);
    i1 = std::min<std::int64_t>(dMajor, major.clipHi - major.from);
  } else {
    i0 = std::max<std::int64_t>(0, major.from - (major.clipHi - 1));
    i1 = std::min<std::int64_t>(dMajor, major.from - major.clipLo + 1);
  }
  if (i0 >= i1) return;

  // The error term starts at 2 dMinor - dMajor and stays in
  // (2 dMinor - 2 dMajor, 2 dMinor], so before step i the line has taken
  // k = ceil((2 dMinor i - dMajor) / (2 dMajor)) minor steps and the error
  // term is 2 dMinor (i + 1) - dMajor - 2 dMajor k: a line entering the clip
  // at step i0 goes on exactly as the whole line would.
  const std::int64_t k = (2 * dMinor * i0 + dMajor - 1) / (2 * dMajor);
  std::int64_t err = 2 * dMinor * (i0 + 1) - dMajor - 2 * dMajor * k;
  std::int64_t m = minor.from + sMinor * k;  // minor coordinate of the current step
  std::ptrdiff_t at = (major.from + sMajor * i0) * major.stride + m * minor.stride;

  const int lo = -(width - 1) / 2;
  const int hi = width / 2;
  // Across the minor axis the pixels need checking only when the line's
  // cross-sections can leave the clip.
  const bool minorInside = std::min(minor.from, minor.to) + lo >= minor.clipLo &&
                           std::max(minor.from, minor.to) + hi < minor.clipHi;
  Pixel* const pixels = view.pixels;
  for (std::int64_t i = i0; i < i1; ++i) {
    if (minorInside) {
      for (int o = lo; o <= hi; ++o) pixels[at + o * minor.stride] = colour;
    } else {
      for (int o = lo; o <= hi; ++o)
        if (m + o >= minor.clipLo && m + o < minor.clipHi) pixels[at + o * minor.stride] = colour;
    }
    if (err > 0) {
      m += sMinor;
      at += sMinor * minor.stride;
      err -= 2 * dMajor;
    }
    err += 2 * dMinor;
    at += sMajor * major.stride;
  }
}

void RasterEllipse(PixelView view, const TRect& clip0, const TRect& box,
                   const EllipsePaint& paint) {
  const TRect clip = clip0.Intersect(view.Bounds());
  if (clip.IsEmpty() || box.IsEmpty()) return;
  const int w = std::max(paint.penWidth, 0);
  const int grow = w > 0 ? (w - 1) / 2 : 0;
  const TRect outer = Shrink(box, -grow);
  const TRect inner = w > 0 ? Shrink(box, w - grow) : box;
  if (outer.IsEmpty()) return;

  // Both ellipses are symmetric about the box's middle, so row y and row
  // last - y have the same spans: each row of the upper half (the middle row
  // included) is worked out once and drawn for itself and for its mirror,
  // where they lie inside the clip.
  const int last = outer.top + outer.bottom - 1;
  const int mid = FloorDiv2(last);
  const int selfTop = std::max(outer.top, clip.top);
  const int selfBottom = std::min(mid, clip.bottom - 1);
  const int mirrorTop = std::max(outer.top, last - (clip.bottom - 1));
  const int mirrorBottom = std::min(mid, last - clip.top);
  const bool unclipped = outer.left >= clip.left && outer.right <= clip.right &&
                         outer.top >= clip.top && outer.bottom <= clip.bottom;
  const auto paintRow = [&](int y, const EllipseRow& r) {
    PaintEllipseRow(r, paint, [&](int x0, int x1, Pixel c) {
      FillSpanClipped(view, clip, y, x0, x1, c);
    });
  };
  const auto drawRows = [&](int from, int to) {
    UpperHalfRows outerRows(outer);
    UpperHalfRows innerRows(inner);
    for (int y = from; y <= to; ++y) {
      EllipseRow r{};
      if (!outerRows.Span(y, r.ox0, r.ox1)) continue;
      r.hasInner = innerRows.Span(y, r.ix0, r.ix1);
      if (y >= selfTop && y <= selfBottom) paintRow(y, r);
      if (y >= mirrorTop && y <= mirrorBottom && last - y != y) paintRow(last - y, r);
    }
  };
  // An ellipse wholly inside the clip, the common case, takes two plain
  // loops, faster than the general one below: the spans of every row of the
  // upper half, then the pixels of each row and its mirror.
  constexpr int kMaxHalf = 512;
  if (unclipped && mid - outer.top + 1 <= kMaxHalf) {
    EllipseRow rows[kMaxHalf];
    const int n = mid - outer.top + 1;
    UpperHalfRows outerRows(outer);
    UpperHalfRows innerRows(inner);
    for (int i = 0; i < n; ++i) {
      EllipseRow& r = rows[i];
      if (!outerRows.Span(outer.top + i, r.ox0, r.ox1)) r.ox1 = r.ox0 - 1;
      r.hasInner = innerRows.Span(outer.top + i, r.ix0, r.ix1);
    }
    Pixel* const pixels = view.pixels;
    const std::ptrdiff_t stride = view.stride;
    const EllipsePaint colours = paint;  // a copy no pixel store can alias
    for (int i = 0; i < n; ++i) {
      const int y = outer.top + i;
      Pixel* const both[2] = {pixels + y * stride, pixels + (last - y) * stride};
      for (int k = 0; k < (last - y != y ? 2 : 1); ++k) {
        Pixel* const row = both[k];
        PaintEllipseRow(rows[i], colours, [row](int x0, int x1, Pixel c) {
          if (x0 <= x1) FillPixels(row + x0, static_cast<std::size_t>(x1 - x0 + 1), c);
        });
      }
    }
    return;
  }

  // The rows to visit are the union of the two ranges: one pass when they
  // meet, two when they lie apart.
  const bool selfEmpty = selfTop > selfBottom;
  const bool mirrorEmpty = mirrorTop > mirrorBottom;
  if (selfEmpty && mirrorEmpty) return;
  if (selfEmpty || mirrorEmpty) {
    if (selfEmpty)
      drawRows(mirrorTop, mirrorBottom);
    else
      drawRows(selfTop, selfBottom);
  } else if (std::max(selfTop, mirrorTop) <= std::min(selfBottom, mirrorBottom) + 1) {
    drawRows(std::min(selfTop, mirrorTop), std::max(selfBottom, mirrorBottom));
  } else {
    drawRows(selfTop, selfBottom);
    drawRows(mirrorTop, mirrorBottom);
  }
}

void RasterCopy(PixelView view, const TRect& clip, int x, int y, PixelView src) {
  const TRect dst =
      TRect::FromSize(x, y, src.width, src.height).Intersect(clip).Intersect(view.Bounds());
  if (dst.IsEmpty()) return;
  const auto n = static_cast<std::size_t>(dst.Width());
  for (int row = dst.top; row < dst.bottom; ++row) {
    if (row + kRowsAhead < dst.bottom) {
      PrefetchPixels(view.Row(row + kRowsAhead) + dst.left, n);
      PrefetchPixels(src.Row(row + kRowsAhead - y) + (dst.left - x), n);
    }
    const Pixel* from = src.Row(row - y) + (dst.left - x);
    CopyPixels(view.Row(row) + dst.left, from, n);
  }
}

TRect RasterCopyChanged(PixelView view, const TRect& clip, int x, int y, PixelView src) {
  const TRect dst =
      TRect::FromSize(x, y, src.width, src.height).Intersect(clip).Intersect(view.Bounds());
  TRect changed;
  if (dst.IsEmpty()) return changed;
  const auto n = static_cast<std::size_t>(dst.Width());
  // The window's pixels were last touched a frame ago and are mostly out of
  // the caches; the picture was just drawn and is in them. Asking for the
  // window's rows a few ahead keeps many reads in flight at once.
  for (int row = dst.top; row < dst.bottom; ++row) {
    const Pixel* from = src.Row(row - y) + (dst.left - x);
    Pixel* to = view.Row(row) + dst.left;
    if (row + kRowsAhead < dst.bottom) PrefetchPixels(view.Row(row + kRowsAhead) + dst.left, n);
    // Most rows of a frame are as they were; the library's memcmp, with the
    // widest vectors the processor has, tells so fastest.
    if (std::memcmp(to, from, n * sizeof(Pixel)) == 0) continue;
    const std::size_t first = FirstDifference(to, from, n);
    const std::size_t end = first + EndOfDifference(to + first, from + first, n - first);
    CopyPixels(to + first, from + first, end - first);
    changed = changed.Union(
        {dst.left + static_cast<int>(first), row, dst.left + static_cast<int>(end), row + 1});
  }
  return changed;
}

TRect LineBounds(TPoint a, TPoint b, int width) {
  const TRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                std::max(a.y, b.y) + 1};
  return r.Inflate(width / 2 + 1);
}

TRect EllipseBounds(const TRect& box, int penWidth) {
  return box.Inflate(std::max(penWidth, 1) / 2 + 1);
}
