// The 1x client buffer: what a resize keeps, and the part of a rectangle a
// present may show.
#include "window/toolkit/platform/client_buffer.h"

#include <gtest/gtest.h>

namespace {

void Fill(ClientBuffer& b) {
  const PixelView p = b.Surface();
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.Row(y)[x] = static_cast<Pixel>(100 * y + x + 1);
}

TEST(ClientBuffer, ResizeKeepsWhatBothSizesShareAndTheRestStartsBlack) {
  ClientBuffer b;
  b.Resize(4, 3);
  Fill(b);
  b.Resize(3, 5);  // narrower and taller
  const PixelView p = b.Surface();
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 5);
  ASSERT_EQ(p.stride, 3);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(p.Row(y)[x], y < 3 ? static_cast<Pixel>(100 * y + x + 1) : 0u) << x << "," << y;
}

TEST(ClientBuffer, ReleasedOrAdoptedBuffersKeepNothingOfTheOldPixels) {
  ClientBuffer b;
  b.Resize(2, 2);
  Fill(b);
  b.Release();
  EXPECT_EQ(b.Surface().pixels, nullptr);
  b.Resize(2, 2);
  EXPECT_EQ(b.Surface().Row(1)[1], 0u);

  Pixel platform[6] = {1, 2, 3, 4, 5, 6};
  b.Adopt(platform, 3, 2);
  EXPECT_EQ(b.Surface().pixels, platform);
  EXPECT_EQ(b.Surface().Row(1)[0], 4u);
}

TEST(ClientBuffer, ClipKeepsThePartInsideTheClientArea) {
  ClientBuffer b;
  EXPECT_TRUE(b.Clip({0, 0, 5, 5}).IsEmpty());  // no client area yet
  b.Resize(10, 8);
  const struct {
    TRect asked, shown;
  } cases[] = {
      {{2, 3, 5, 6}, {2, 3, 5, 6}},
      {{-4, -2, 3, 20}, {0, 0, 3, 8}},
      {{8, 6, 40, 40}, {8, 6, 10, 8}},
      {{10, 0, 12, 8}, {}},
      {{3, 3, 3, 5}, {}},
  };
  for (const auto& c : cases) {
    const TRect r = b.Clip(c.asked);
    EXPECT_TRUE(r.left == c.shown.left && r.top == c.shown.top && r.right == c.shown.right &&
                r.bottom == c.shown.bottom)
        << c.asked.left << "," << c.asked.top << "," << c.asked.right << "," << c.asked.bottom;
  }
}

// 2^46 pixels, four bytes each: more than a 47-bit address space holds, so
// no allocator can give it, whatever the machine.
TEST(ClientBuffer, ASizeWhoseMemoryCannotBeHadKeepsThePixelsItHad) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reports an allocation this large as an error instead of "
                  "failing it";
#else
  ClientBuffer b;
  ASSERT_TRUE(b.Resize(4, 3));
  Fill(b);
  const Pixel* pixels = b.Surface().pixels;
  EXPECT_FALSE(b.Resize(1 << 24, 1 << 22));
  const PixelView p = b.Surface();
  EXPECT_EQ(p.pixels, pixels);
  ASSERT_EQ(p.width, 4);
  ASSERT_EQ(p.height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(p.Row(y)[x], static_cast<Pixel>(100 * y + x + 1));
  // And it grows again when the memory is there.
  EXPECT_TRUE(b.Resize(5, 3));
  EXPECT_EQ(b.Surface().Row(2)[3], static_cast<Pixel>(204));
#endif
}

}  // namespace
