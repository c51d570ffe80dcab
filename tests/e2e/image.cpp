/*
 * Brings pictures from two sources, PPM files and X window dumps, to one pixel layout, so that
 * plain integer comparison decides whether they match. Both readers return an empty 0 x 0 image
 * for input they reject, so callers must look at the size. A screen with narrow channels loses low
 * bits, which is why the reader of dumps records the channel widths and a rendering has to be
 * masked to them before the two are compared. The comparison at the end works on the raw pixels
 * alone and leaves PPM files behind when pixels differ.
 */
#include "tests/e2e/image.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/e2e/process.h"

namespace e2e {

namespace {

// The caller must have checked that four bytes follow `at`. The casts to unsigned char keep a byte
// above 0x7F from being sign-extended into the higher bits.
std::uint32_t Be32(const std::string& b, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(b[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) |
         std::uint32_t{static_cast<unsigned char>(b[at + 3])};
}

// The channel that `mask` selects, in 8 bits: a narrower one in the top
// bits, a wider one by its top 8 bits.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // Must come first: counting trailing zeros of 0 is undefined.
  if (mask == 0) return 0;
  const int bits = __builtin_popcount(mask);
  const std::uint32_t v = (pixel & mask) >> __builtin_ctz(mask);
  // With mask 0xF800 and pixel 0xFFFF, v is 31 in 5 bits and becomes 31 << 3 = 0xF8; a 10-bit 1023
  // becomes 1023 >> 2 = 255.
  return bits >= 8 ? v >> (bits - 8) : v << (8 - bits);
}

// Capped at 8 because Channel keeps no more than that, which also keeps the shift by 8 - bits in
// InScreenFormat from going negative.
int ChannelBits(std::uint32_t mask) { return std::min(8, __builtin_popcount(mask)); }

// The right and lower edges are exclusive: x = 10, w = 5 covers 10 to 14, and a box of no width
// holds nothing.
bool Inside(const Box& b, int x, int y) { return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h; }

std::string Hex(std::uint32_t p) {
  char s[16];
  std::snprintf(s, sizeof s, "%06X", p);
  return s;
}

}  // namespace

void WritePpm(const std::string& path, const Image& img) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << img.width << " " << img.height << "\n255\n";
  for (std::uint32_t p : img.px) {
    const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
    out.write(rgb, 3);
  }
}

int Differing(const Image& a, const Image& b, const std::vector<Box>& ignore) {
  // At least 1, so that an empty image against one with pixels still counts as different.
  if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, 1);
  int n = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      bool ignored = false;
      for (const Box& box : ignore) ignored = ignored || Inside(box, x, y);
      n += ignored ? 0 : 1;
    }
  }
  return n;
}

Image Image::Crop(Box b) const {
  Image out;
  // Clips on the right and below only, so the box's corner must not be negative. In an image 100
  // wide, x = 90 with w = 20 leaves 10 columns; x = 120 leaves none, not -20.
  b.w = std::max(0, std::min(b.w, width - b.x));
  b.h = std::max(0, std::min(b.h, height - b.y));
  out.width = b.w;
  out.height = b.h;
  out.redBits = redBits, out.greenBits = greenBits, out.blueBits = blueBits;
  out.px.reserve(static_cast<std::size_t>(b.w) * b.h);
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) out.px.push_back(At(b.x + x, b.y + y));
  return out;
}

Image InScreenFormat(const Image& img, const Image& screen) {
  // The top `bits` bits of a byte: 5 gives 0xF8, 6 gives 0xFC, so a 5-6-5 screen masks with
  // 0xF8FCF8. This matches Channel, which leaves the low bits of a narrow channel zero.
  const auto keep = [](int bits) { return (0xFFu << (8 - bits)) & 0xFFu; };
  const std::uint32_t mask = keep(screen.redBits) << 16 | keep(screen.greenBits) << 8 | keep(screen.blueBits);
  Image out = img;
  for (std::uint32_t& p : out.px) p &= mask;
  out.redBits = screen.redBits, out.greenBits = screen.greenBits, out.blueBits = screen.blueBits;
  return out;
}

Image Repeated(const Image& img, int scale) {
  Image out;
  out.width = img.width * scale;
  out.height = img.height * scale;
  out.px.resize(static_cast<std::size_t>(out.width) * out.height);
  // Integer division does the repeating: at scale 2, output columns 0 and 1 read source column 0,
  // and 2 and 3 read column 1.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.px[static_cast<std::size_t>(y) * out.width + x] = img.At(x / scale, y / scale);
  return out;
}

Image ReadPpm(const std::string& path) {
  const std::string bytes = ReadAll(path);
  std::istringstream in(bytes);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  in.get();  // the one white space before the pixels
  Image img;
  // A header with a # comment ends here too: the number after it fails to parse and leaves maxval
  // at 0.
  if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return img;
  const std::size_t at = static_cast<std::size_t>(in.tellg());
  const std::size_t n = static_cast<std::size_t>(width) * height;
  if (bytes.size() < at + 3 * n) return img;
  img.width = width;
  img.height = height;
  img.px.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 3 * i);
    img.px[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  return img;
}

Image ParseXwd(const std::string& b) {
  // The header is 25 big-endian 32-bit fields, then the window's name; the
  // colour map follows (12 bytes an entry), then the rows.
  Image img;
  if (b.size() < 100) return img;
  const std::uint32_t headerSize = Be32(b, 0), version = Be32(b, 4), format = Be32(b, 8);
  const std::uint32_t width = Be32(b, 16), height = Be32(b, 20), byteOrder = Be32(b, 28);
  const std::uint32_t bitsPerPixel = Be32(b, 44), bytesPerLine = Be32(b, 48);
  const std::uint32_t redMask = Be32(b, 56), greenMask = Be32(b, 60), blueMask = Be32(b, 64);
  const std::uint32_t colours = Be32(b, 76);
  constexpr std::uint32_t kZPixmap = 2;
  // With more than one visual on the screen, xwd packs the root's pixels
  // into 24 bits.
  if (version != 7 || format != kZPixmap || (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32))
    return img;
  const std::uint32_t bytes = bitsPerPixel / 8;
  const std::size_t data = headerSize + static_cast<std::size_t>(colours) * 12;
  // Rows may be padded, so bytesPerLine can exceed the pixels' own bytes, and rows are stepped by
  // it, not by the width.
  if (bytesPerLine < width * bytes || b.size() < data + static_cast<std::size_t>(bytesPerLine) * height) return img;
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  img.redBits = ChannelBits(redMask), img.greenBits = ChannelBits(greenMask), img.blueBits = ChannelBits(blueMask);
  img.px.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(b.data() + data + std::size_t{y} * bytesPerLine);
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* q = row + bytes * x;
      std::uint32_t v = 0;
      for (std::uint32_t i = 0; i < bytes; ++i)
        v |= std::uint32_t{q[i]} << (8 * (byteOrder == 0 ? i : bytes - 1 - i));  // 0: LSBFirst
      // Most significant byte first, the 16-bit bytes F8 00 give v = 0xF800, and with 5-6-5 masks
      // the pixel 0xF80000.
      img.px[std::size_t{y} * width + x] =
          (Channel(v, redMask) << 16) | (Channel(v, greenMask) << 8) | Channel(v, blueMask);
    }
  }
  return img;
}

testing::AssertionResult SameImage(const Image& actual, const Image& expected, const std::string& what,
                                   const std::vector<Box>& ignore) {
  std::ostringstream why;
  if (actual.width != expected.width || actual.height != expected.height) {
    why << what << ": the screen shows " << actual.width << "x" << actual.height << ", expected "
        << expected.width << "x" << expected.height;
  } else {
    // The bounds start inside out, so the first differing pixel sets all four.
    int differ = 0, left = actual.width, top = actual.height, right = -1, bottom = -1;
    std::string first;
    Image diff = expected;
    for (int y = 0; y < actual.height; ++y) {
      for (int x = 0; x < actual.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * actual.width + x;
        // White marks equal and ignored pixels alike; only counted differences turn red below.
        diff.px[i] = 0xFFFFFF;
        if (actual.px[i] == expected.px[i]) continue;
        bool ignored = false;
        for (const Box& b : ignore) ignored = ignored || Inside(b, x, y);
        if (ignored) continue;
        diff.px[i] = 0xFF0000;
        if (differ++ == 0) {
          std::ostringstream at;
          at << "(" << x << "," << y << ") is " << Hex(actual.px[i]) << ", expected " << Hex(expected.px[i]);
          first = at.str();
        }
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
      }
    }
    if (differ == 0) return testing::AssertionSuccess();
    why << what << ": " << differ << " pixels differ within (" << left << "," << top << ")-(" << right << ","
        << bottom << "); first " << first;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string stem = info ? std::string(info->test_suite_name()) + "." + info->name() + "." + what : what;
    // Names of parameterized tests contain slashes, which would be taken for directories.
    // "Servers/AfterAnimating" becomes "Servers_AfterAnimating", and "whole orbit" becomes
    // "whole_orbit". Two failures with the same `what` in one test write to the same files, so the
    // later one remains.
    std::replace_if(stem.begin(), stem.end(), [](char c) { return c == '/' || c == ' ' || c == ':'; }, '_');
    WritePpm(stem + "_actual.ppm", actual);
    WritePpm(stem + "_expected.ppm", expected);
    WritePpm(stem + "_diff.ppm", diff);
    why << "; see " << stem << "_{actual,expected,diff}.ppm";
  }
  return testing::AssertionFailure() << why.str();
}

}  // namespace e2e
