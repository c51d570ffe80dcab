// Whole-number scaling: the factor from the screen's dpi, fitted to the
// screen's work area, and the pixel repetition that shows the 1x picture at
// that factor.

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
      {"+192", 1}, {"0x180", 1}, {"1e400", 1}, // no sign, no hexadecimal, no infinity
      {"1e9", kMaxWindowSide},                // no overflow
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleForDpi(c.dpi), c.factor) << "Xft.dpi " << c.dpi;
}

// The program's client area at 1x, which the window shows at the scale.
constexpr PixelSize kClient{754, 629};

// The client area on the screen for a work area and the desktop's Xft.dpi:
// the desktop's factor, stepped down until the client area fits.
TEST(ScaleToFit, TheDesktopsFactorStepsDownUntilTheClientAreaFitsTheWorkArea) {
  struct Case {
    PixelSize workArea;
    const char* dpi;
    PixelSize shown;
  };
  const Case cases[] = {
      {{3840, 2160}, "192", {1508, 1258}},   // 2x fits
      {{3840, 2160}, "288", {2262, 1887}},   // 3x fits
      {{3840, 2160}, "384", {2262, 1887}},   // 4x is 2516 high: 3x
      {{3840, 2160}, "1e9", {2262, 1887}},   // as high as fits
      {{1280, 1024}, "144", {754, 629}},     // 1508 wide: 1x
      {{1280, 1024}, "240", {754, 629}},     //
      {{1280, 1024}, "1e9", {754, 629}},     //
      {{1920, 1440}, "192", {1508, 1258}},   // 2x fits
      {{1920, 1200}, "192", {754, 629}},     // a panel takes what 2x needs
      {{1508, 1258}, "192", {1508, 1258}},   // exactly
      {{1507, 1258}, "192", {754, 629}},     // a pixel short in width
      {{1508, 1257}, "192", {754, 629}},     // ... in height
      {{640, 480}, "192", {754, 629}},       // not even 1x fits: 1x
      {{1280, 1024}, "96", {754, 629}},      //
      {{20000, 20000}, "1e9", {7540, 6290}}, // the largest window bounds it
      {{0, 0}, "192", {1508, 1258}},         // unknown: only the largest
      {{0, 0}, "1e9", {7540, 6290}},         // window bounds it
  };
  for (const Case& c : cases) {
    const int scale = ScaleToFit(ScaleForDpi(c.dpi), kClient, c.workArea);
    EXPECT_EQ(kClient.width * scale, c.shown.width)
        << c.workArea.width << " x " << c.workArea.height << " at " << c.dpi << " dpi";
    EXPECT_EQ(kClient.height * scale, c.shown.height)
        << c.workArea.width << " x " << c.workArea.height << " at " << c.dpi << " dpi";
  }
}

TEST(ScaleToFit, AWindowLargerThanTheLargestStaysAtOne) {
  EXPECT_EQ(ScaleToFit(10, {8192, 100}, {0, 0}), 1);
  EXPECT_EQ(ScaleToFit(10, {100, 20000}, {40000, 40000}), 1);
  EXPECT_EQ(ScaleToFit(10, {4096, 100}, {0, 0}), 2);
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
