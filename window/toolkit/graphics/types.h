#pragma once
// Colours, points, rectangles and pixel buffers shared by every drawing routine.
//
// Rectangles are half-open: right = left + width and bottom = top + height are
// both exclusive. Colours at the interface are TColor values 0x00BBGGRR; pixel
// buffers hold 0x00RRGGBB words (the layout an X11 window surface uses), and
// the two conversions below are the only place where the byte order changes.

#include <algorithm>
#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clGray = RGBColor(128, 128, 128);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clRed = RGBColor(255, 0, 0);
// The system colours of a classic desktop scheme.
constexpr TColor clBtnFace = RGBColor(212, 208, 200);
constexpr TColor clBtnShadow = RGBColor(128, 128, 128);
constexpr TColor clBtnHighlight = RGBColor(255, 255, 255);
constexpr TColor cl3DDkShadow = RGBColor(64, 64, 64);
constexpr TColor cl3DLight = RGBColor(212, 208, 200);
constexpr TColor clWindowText = RGBColor(0, 0, 0);
constexpr TColor clWindow = RGBColor(255, 255, 255);

using Pixel = std::uint32_t;  // 0x00RRGGBB

constexpr Pixel ToPixel(TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr TColor FromPixel(Pixel p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive

  static constexpr TRect FromSize(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
  }
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  constexpr TRect Intersect(const TRect& o) const {
    TRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
    if (r.IsEmpty()) return {};
    return r;
  }
  // The smallest rectangle holding both; an empty side is ignored.
  constexpr TRect Union(const TRect& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  constexpr TRect Offset(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  constexpr TRect Inflate(int d) const { return {left - d, top - d, right + d, bottom + d}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// A window onto 32-bit pixels owned by someone else. stride is in pixels.
struct PixelView {
  Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;

  Pixel* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
  TRect Bounds() const { return {0, 0, width, height}; }
};
