#pragma once
// Pictures of the screen and of the renderings: 0x00RRGGBB pixels, read from
// X's window dumps and from PPM files, written as PPM, and compared.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Point {
  int x = 0, y = 0;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> px;
  // Bits per channel on the screen it was read from; a channel narrower
  // than 8 bits is read into the top bits, a wider one by its top 8 bits.
  int redBits = 8, greenBits = 8, blueBits = 8;

  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
  Image Crop(Box b) const;
  bool operator==(const Image& o) const { return width == o.width && height == o.height && px == o.px; }
};

// The image as a screen with `screen`'s channel widths shows it.
Image InScreenFormat(const Image& img, const Image& screen);
// Each pixel repeated scale x scale times.
Image Repeated(const Image& img, int scale);

Image ReadPpm(const std::string& path);
void WritePpm(const std::string& path, const Image& img);
// An image in X's window dump format, 16-, 24- or 32-bit true colour.
Image ParseXwd(const std::string& bytes);

// Pixels that differ outside the ignored boxes; all of them when the sizes
// differ.
int Differing(const Image& a, const Image& b, const std::vector<Box>& ignore = {});
// Passes when the images have the same size and the same pixels outside the
// ignored boxes; otherwise says where they differ and leaves the two images
// and a difference picture in the working directory, named after the test
// and `what`.
testing::AssertionResult SameImage(const Image& actual, const Image& expected, const std::string& what,
                                   const std::vector<Box>& ignore = {});

}  // namespace e2e
