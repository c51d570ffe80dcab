// Whole-number scaling: the factor from the screen's dpi, and the pixel
// repetition that shows the 1x picture at that factor.

#include "window/toolkit/platform/display_scale.h"

#include <gtest/gtest.h>

#include <vector>

#include "window/toolkit/graphics/pixel_repeat.h"

namespace {

TEST(ScaleForDpi, NearestWholeNumberOfNinetySixHalvesUpAtLeastOne) {
  struct Case {
    const char* dpi;
    int factor;
  };
  const Case cases[] = {
      {"96", 1},   {"120", 1}, {"143.9", 1},  // below the half
      {"144", 2},  {"192", 2}, {"239", 2},    //
      {"240", 3},  {"288", 3}, {"192.0", 2},  // halves go up
      {"48", 1},   {"1", 1},   {"0", 1},      // never below 1
      {"-192", 1}, {"", 1},    {"dpi", 1},    // no number
      {" 192", 2}, {"nan", 1}, {"inf", 1},    //
      {"1e9", 10},                            // the largest window bounds it
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleForDpi(c.dpi, 754), c.factor) << "Xft.dpi " << c.dpi;
}

TEST(ScaleForDpi, KeepsTheScaledWindowWithinTheLargestSize) {
  EXPECT_EQ(ScaleForDpi("960", 754), 10);  // 7540 fits in 8192
  EXPECT_EQ(ScaleForDpi("9600", 754), 10);
  EXPECT_EQ(ScaleForDpi("9600", 8192), 1);
  EXPECT_EQ(ScaleForDpi("9600", 20000), 1);
}

std::vector<Pixel> Picture(int w, int h) {
  std::vector<Pixel> p(static_cast<std::size_t>(w) * h);
  for (int i = 0; i < w * h; ++i) p[i] = 0x010000u * i + 7;
  return p;
}

// Every screen pixel of the rectangle takes the picture's pixel at
// (x / scale, y / scale), and nothing outside it is touched.
TEST(RepeatPixels, FillsExactlyTheScaledRectangleFromThePicture) {
  constexpr int kW = 5, kH = 4;
  std::vector<Pixel> picture = Picture(kW, kH);
  const PixelView from{picture.data(), kW, kH, kW};
  constexpr Pixel kGuard = 0xABCDEF;
  struct Case {
    int scale;
    TRect out;  // screen pixels
    const char* what;
  };
  const Case cases[] = {
      {1, {0, 0, 5, 4}, "1x, all"},
      {1, {1, 2, 4, 3}, "1x, a part"},
      {2, {0, 0, 10, 8}, "2x, all"},
      {2, {2, 2, 6, 4}, "2x, aligned part"},
      {2, {3, 1, 8, 6}, "2x, starting mid-pixel"},
      {3, {4, 5, 14, 11}, "3x, odd edges"},
      {3, {14, 11, 15, 12}, "3x, the last pixel"},
  };
  for (const Case& c : cases) {
    const int sw = kW * c.scale + 2, sh = kH * c.scale + 2;
    std::vector<Pixel> screen(static_cast<std::size_t>(sw) * sh, kGuard);
    RepeatPixels(from, c.scale, c.out, screen.data() + c.out.top * sw + c.out.left, sw);
    for (int y = 0; y < sh; ++y) {
      for (int x = 0; x < sw; ++x) {
        const Pixel want = c.out.Contains(x, y) ? from.Row(y / c.scale)[x / c.scale] : kGuard;
        ASSERT_EQ(screen[y * sw + x], want) << c.what << " at (" << x << "," << y << ")";
      }
    }
  }
}

}  // namespace
