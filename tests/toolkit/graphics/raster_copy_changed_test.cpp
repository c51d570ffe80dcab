// RasterCopyChanged: the copy a window takes of a picture, writing only what
// differs and telling which rectangle changed. Checked against a plain copy
// and a pixel-by-pixel search for the differences.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "window/toolkit/graphics/raster.h"

namespace {

struct Buffer {
  std::vector<Pixel> px;
  PixelView view;
  Buffer(int w, int h, int stride) : px(static_cast<std::size_t>(stride) * h, 0) {
    view = {px.data(), w, h, stride};
  }
};

// The smallest rectangle holding every pixel of dst inside box that differs
// from src placed at (x, y).
TRect Differences(PixelView dst, const TRect& box, int x, int y, PixelView src) {
  TRect r;
  for (int row = box.top; row < box.bottom; ++row)
    for (int col = box.left; col < box.right; ++col)
      if (dst.Row(row)[col] != src.Row(row - y)[col - x]) r = r.Union({col, row, col + 1, row + 1});
  return r;
}

// Random pictures and windows that differ in a few scattered pixels and
// runs, at widths on both sides of the compare's 16-pixel blocks, with
// padding in the window's rows, placed partly outside the clip.
TEST(RasterCopyChanged, WritesWhatRasterCopyWritesAndReportsExactlyTheChanges) {
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    const int w = 1 + static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 12);
    const int vw = 1 + static_cast<int>(rng() % 80), vh = 1 + static_cast<int>(rng() % 14);
    Buffer src(w, h, w), window(vw, vh, vw + static_cast<int>(rng() % 3));
    for (Pixel& p : src.px) p = rng() % 4 == 0 ? 0xFFFFFF : 0x000080;
    const int x = static_cast<int>(rng() % 20) - 5, y = static_cast<int>(rng() % 8) - 3;
    const TRect clip{static_cast<int>(rng() % 4), static_cast<int>(rng() % 3),
                     vw - static_cast<int>(rng() % 4), vh - static_cast<int>(rng() % 3)};
    // The window shows the picture already, but for a few changes.
    RasterCopy(window.view, window.view.Bounds(), x, y, src.view);
    for (int n = static_cast<int>(rng() % 4); n > 0; --n) {
      const int row = static_cast<int>(rng() % vh), col = static_cast<int>(rng() % vw);
      const int run = 1 + static_cast<int>(rng() % 40);
      for (int c = col; c < std::min(vw, col + run); ++c) window.view.Row(row)[c] ^= 0x010203;
    }
    Buffer expected = window;
    expected.view.pixels = expected.px.data();
    RasterCopy(expected.view, clip, x, y, src.view);
    const TRect box = TRect::FromSize(x, y, w, h).Intersect(clip).Intersect(window.view.Bounds());
    const TRect want = Differences(window.view, box, x, y, src.view);

    const TRect got = RasterCopyChanged(window.view, clip, x, y, src.view);
    ASSERT_EQ(got, want) << "round " << round;
    ASSERT_EQ(window.px, expected.px) << "round " << round;
  }
}

TEST(RasterCopyChanged, EdgesOfLongRows) {
  struct Case {
    int first, last;  // the changed pixels of row 1, inclusive
    const char* what;
  };
  const Case cases[] = {
      {0, 0, "the first pixel"},
      {299, 299, "the last pixel"},
      {0, 299, "both ends, the middle equal"},
      {15, 16, "across a block boundary"},
      {130, 131, "in the middle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Buffer src(300, 3, 300), window(300, 3, 300);
    RasterCopy(window.view, window.view.Bounds(), 0, 0, src.view);
    src.view.Row(1)[c.first] = 0x123456;
    src.view.Row(1)[c.last] = 0x654321;
    EXPECT_EQ(RasterCopyChanged(window.view, window.view.Bounds(), 0, 0, src.view),
              (TRect{c.first, 1, c.last + 1, 2}));
    EXPECT_EQ(window.px, src.px);
    EXPECT_TRUE(RasterCopyChanged(window.view, window.view.Bounds(), 0, 0, src.view).IsEmpty())
        << "a second copy changes nothing";
  }
}

}  // namespace
