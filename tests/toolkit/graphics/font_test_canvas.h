#pragma once
// What the font engine tests share: pixel buffers to draw text into and the
// fonts the window uses.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "window/toolkit/graphics/font.h"

namespace font_test {

constexpr Pixel kBackground = 0x00A1B2C3;  // a colour no text below is drawn in

const TFontSpec kGoFont{"Arial", -19, true, clBlue};
const TFontSpec kLabelFont{"Arial", -13, false, clWindowText};
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// A pixel buffer with spare columns past its width, so that writes beyond a
// row's end show up as changed padding.
class Canvas {
 public:
  Canvas(int width, int height, int padding = 3)
      : width_(width),
        height_(height),
        stride_(width + padding),
        pixels_(static_cast<std::size_t>(stride_) * height, kBackground) {}

  PixelView View() { return {pixels_.data(), width_, height_, stride_}; }
  TRect Bounds() const { return {0, 0, width_, height_}; }
  Pixel At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * stride_ + x]; }

  void Draw(int x, int y, const TFontSpec& font, std::string_view text) {
    RenderText(View(), Bounds(), x, y, font, text);
  }

  // Smallest rectangle holding every changed pixel, padding included.
  TRect InkBounds() const {
    TRect ink;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < stride_; ++x) {
        if (At(x, y) != kBackground) ink = ink.Union(TRect::FromSize(x, y, 1, 1));
      }
    }
    return ink;
  }

  int InkCount() const {
    int count = 0;
    for (Pixel p : pixels_) count += p != kBackground;
    return count;
  }

  bool PaddingUntouched() const {
    for (int y = 0; y < height_; ++y) {
      for (int x = width_; x < stride_; ++x) {
        if (At(x, y) != kBackground) return false;
      }
    }
    return true;
  }

  friend bool operator==(const Canvas&, const Canvas&) = default;

 private:
  int width_;
  int height_;
  int stride_;
  std::vector<Pixel> pixels_;
};

inline Canvas Rendered(const TFontSpec& font, std::string_view text, int width = 120,
                       int height = 40) {
  Canvas canvas(width, height);
  canvas.Draw(4, 4, font, text);
  return canvas;
}

}  // namespace font_test
