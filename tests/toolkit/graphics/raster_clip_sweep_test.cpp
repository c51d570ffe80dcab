// Clipping never changes what a primitive draws: a seeded sweep of lines,
// ellipses and fills, small and far larger than the buffer, each drawn once
// on a buffer big enough to hold all of it and again on a small buffer with
// padded rows under a random clip rectangle. Inside the clip the two must
// agree pixel for pixel; outside it, and in the padding, nothing may change.
//
// The rasterizer skips to where a line enters the clip, works out an
// ellipse's rows from its upper half and mirrors them, and starts that walk
// at the first visible row; those shortcuts are what this sweep exercises.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "window/toolkit/graphics/raster.h"

namespace {

constexpr Pixel kPaper = 0x00FAF0E6;
constexpr Pixel kPen = 0x000A141E;
constexpr Pixel kBrush = 0x005AA028;

// The buffer under test is kSize x kSize with kPad spare pixels a row; the
// reference holds kMargin more on every side, so it sees every primitive
// whole.
constexpr int kSize = 40;
constexpr int kPad = 3;
constexpr int kMargin = 120;
constexpr int kRefSize = kSize + 2 * kMargin;

using Draw = std::function<void(PixelView, const TRect& clip, TPoint offset)>;

// Draws once on the reference, unclipped, and on the small buffer under each
// clip, and compares.
void ExpectClippingChangesNothing(const Draw& draw, const std::vector<TRect>& clips) {
  std::vector<Pixel> ref(kRefSize * kRefSize, kPaper);
  const PixelView refView{ref.data(), kRefSize, kRefSize, kRefSize};
  draw(refView, refView.Bounds(), {kMargin, kMargin});
  for (const TRect& clip : clips) {
    std::vector<Pixel> buf((kSize + kPad) * kSize, kPaper);
    const PixelView view{buf.data(), kSize, kSize, kSize + kPad};
    draw(view, clip, {0, 0});
    const TRect visible = clip.Intersect(view.Bounds());
    int wrong = 0;
    for (int y = 0; y < kSize && wrong < 3; ++y) {
      for (int x = 0; x < kSize + kPad && wrong < 3; ++x) {
        const bool inside = x < kSize && visible.Contains(x, y);
        const Pixel want = inside ? refView.Row(y + kMargin)[x + kMargin] : kPaper;
        const Pixel got = view.Row(y)[x];
        if (got != want) {
          ++wrong;
          ADD_FAILURE() << "clip {" << clip.left << ", " << clip.top << ", " << clip.right << ", "
                        << clip.bottom << "}: pixel (" << x << ", " << y << ") is " << std::hex
                        << got << ", not " << want;
        }
      }
    }
    if (wrong > 0) return;
  }
}

class Sweep {
 public:
  explicit Sweep(unsigned seed) : rng_(seed) {}
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // A point the reference holds with a pixel to spare for a wide pen, in
  // the small buffer's coordinates.
  TPoint Point() { return {Between(kLo, kHi), Between(kLo, kHi)}; }
  // A box of the given size that the reference holds likewise.
  TRect Box(int w, int h) {
    const int l = Between(kLo, kHi + 1 - w);
    const int t = Between(kLo, kHi + 1 - h);
    return {l, t, l + w, t + h};
  }
  // Clips of every kind: whole, strips, corners, single rows and columns,
  // empty, inverted, and reaching past the buffer.
  std::vector<TRect> Clips(const TRect& hug = {}) {
    std::vector<TRect> clips = {
        {0, 0, kSize, kSize}, {-10, -10, kSize + 10, kSize + 10}, {5, 5, 5, 30}};
    for (int i = 0; i < 12; ++i) {
      const int l = Between(-5, kSize);
      const int t = Between(-5, kSize);
      clips.push_back({l, t, l + Between(-1, kSize), t + Between(-1, kSize)});
    }
    clips.push_back({0, Between(0, kSize - 1), kSize, 0});
    clips.back().bottom = clips.back().top + 1;  // one row
    clips.push_back({Between(0, kSize - 1), 0, 0, kSize});
    clips.back().right = clips.back().left + 1;  // one column
    // Round a shape: its bounds, and those less one or two pixels on one side.
    if (!hug.IsEmpty()) {
      clips.push_back(hug);
      for (int d = 1; d <= 2; ++d) {
        clips.push_back({hug.left + d, hug.top, hug.right, hug.bottom});
        clips.push_back({hug.left, hug.top + d, hug.right, hug.bottom});
        clips.push_back({hug.left, hug.top, hug.right - d, hug.bottom});
        clips.push_back({hug.left, hug.top, hug.right, hug.bottom - d});
      }
    }
    return clips;
  }

 private:
  static constexpr int kLo = -kMargin + 1;
  static constexpr int kHi = kSize + kMargin - 2;
  std::mt19937 rng_;
};

TEST(RasterClipSweep, LinesLightTheSamePixelsClippedOrNot) {
  Sweep s(1);
  for (int i = 0; i < 600; ++i) {
    // Every fourth line is short and near the buffer; the rest cross it from afar.
    TPoint a = s.Point();
    TPoint b = s.Point();
    if (i % 4 == 0) {
      a = {s.Between(-4, kSize + 4), s.Between(-4, kSize + 4)};
      b = {a.x + s.Between(-12, 12), a.y + s.Between(-12, 12)};
    }
    const int width = s.Between(1, 3);
    SCOPED_TRACE(testing::Message() << "line (" << a.x << ", " << a.y << ") to (" << b.x << ", "
                                    << b.y << "), width " << width);
    ExpectClippingChangesNothing(
        [&](PixelView v, const TRect& clip, TPoint o) {
          RasterLine(v, clip, {a.x + o.x, a.y + o.y}, {b.x + o.x, b.y + o.y}, width, kPen);
        },
        s.Clips());
  }
}

TEST(RasterClipSweep, EllipsesLightTheSamePixelsClippedOrNot) {
  Sweep s(2);
  for (int i = 0; i < 600; ++i) {
    // Boxes from a few pixels to far larger than the buffer, odd and even;
    // the small ones lie on or near the buffer.
    TRect box;
    if (i % 3 == 0) {
      const TPoint p{s.Between(-4, kSize), s.Between(-4, kSize)};
      box = {p.x, p.y, p.x + s.Between(1, 14), p.y + s.Between(1, 14)};
    } else {
      box = s.Box(s.Between(1, 2 * kMargin), s.Between(1, 2 * kMargin));
    }
    const EllipsePaint paint{s.Between(0, 3), kPen, s.Between(0, 1) == 1, kBrush};
    SCOPED_TRACE(testing::Message()
                 << "ellipse {" << box.left << ", " << box.top << ", " << box.right << ", "
                 << box.bottom << "}, pen " << paint.penWidth << (paint.fill ? ", filled" : ""));
    ExpectClippingChangesNothing(
        [&](PixelView v, const TRect& clip, TPoint o) {
          RasterEllipse(v, clip, box.Offset(o.x, o.y), paint);
        },
        s.Clips(box.Inflate(1)));
  }
}

TEST(RasterClipSweep, FillsLightTheSamePixelsClippedOrNot) {
  Sweep s(3);
  for (int i = 0; i < 200; ++i) {
    TRect r = s.Box(s.Between(0, kSize + 20), s.Between(0, kSize + 20));
    if (i % 10 == 0) std::swap(r.left, r.right);  // inverted: nothing at all
    SCOPED_TRACE(testing::Message() << "fill {" << r.left << ", " << r.top << ", " << r.right
                                    << ", " << r.bottom << "}");
    ExpectClippingChangesNothing(
        [&](PixelView v, const TRect& clip, TPoint o) {
          RasterFillRect(v, clip, r.Offset(o.x, o.y), kBrush);
        },
        s.Clips());
  }
}

}  // namespace
