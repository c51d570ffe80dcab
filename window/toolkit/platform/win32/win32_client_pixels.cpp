// The client area's pixels on Windows (win32_client_pixels.h). Relies on
// gdi32 for the DIB section, on ClientBuffer for the 1x picture at larger
// scales and on our own pixel repeat, which shows one-bit text and 1-pixel
// lines as sharp at 2x as at 1x (no smoothing, unlike StretchBlt's modes).
#include "window/toolkit/platform/win32/win32_client_pixels.h"

#include <algorithm>

#include "window/toolkit/graphics/pixel_repeat.h"
#include "window/toolkit/graphics/raster.h"
#include "window/toolkit/platform/win32/win32_error_text.h"

namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// Fills what lies in `to` beyond the kept width x height at its top left.
void FillBeyond(PixelView to, int keptWidth, int keptHeight, Pixel fill) {
  const TRect all = to.Bounds();
  RasterFillRect(to, all, {keptWidth, 0, to.width, std::min(keptHeight, to.height)}, fill);
  RasterFillRect(to, all, {0, keptHeight, to.width, to.height}, fill);
}

}  // namespace

bool Win32ClientPixels::Resize(int screenWidth, int screenHeight, int scale, Pixel fill,
                               std::string& why) {
  if (screenWidth <= 0 || screenHeight <= 0) {
    Free();
    return true;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = screenWidth;
  info.bmiHeader.biHeight = -screenHeight;  // top-down: row 0 is the top row
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;  // bytes B, G, R, unused: a 0x00RRGGBB word
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (!dc || !dib || !bits) {
    why = LastErrorText("CreateDIBSection");
    if (dib) DeleteObject(dib);
    if (dc) DeleteDC(dc);
    return false;
  }
  auto* screen = static_cast<Pixel*>(bits);
  const PixelView screenView{screen, screenWidth, screenHeight, screenWidth};
  const PixelView old = frame_.Surface();
  if (scale == 1) {
    const int keptWidth = std::min(old.width, screenWidth);
    const int keptHeight = std::min(old.height, screenHeight);
    for (int y = 0; y < keptHeight; ++y)
      std::copy(old.Row(y), old.Row(y) + keptWidth, screen + static_cast<std::ptrdiff_t>(y) * screenWidth);
    FillBeyond(screenView, keptWidth, keptHeight, fill);
    frame_.Adopt(screen, screenWidth, screenHeight);
  } else {
    // Copies the 1x pixels out of the old DIB, which is still there.
    if (!frame_.Resize(CeilDiv(screenWidth, scale), CeilDiv(screenHeight, scale))) {
      why = "no memory for the picture at 1x";
      DeleteObject(dib);
      DeleteDC(dc);
      return false;
    }
    FillBeyond(frame_.Surface(), old.width, old.height, fill);
    RepeatPixels(frame_.Surface(), scale, screenView.Bounds(), screen, screenWidth);
  }
  if (dc_) {
    SelectObject(dc_, dcBitmap_);
    DeleteObject(dib_);
    DeleteDC(dc_);
  }
  dc_ = dc;
  dib_ = dib;
  dcBitmap_ = SelectObject(dc_, dib_);
  screen_ = screen;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  scale_ = scale;
  return true;
}

void Win32ClientPixels::Free() {
  frame_.Release();
  if (dc_) {
    SelectObject(dc_, dcBitmap_);
    DeleteObject(dib_);
    DeleteDC(dc_);
  }
  dc_ = nullptr;
  dib_ = nullptr;
  dcBitmap_ = nullptr;
  screen_ = nullptr;
  screenWidth_ = screenHeight_ = 0;
}

TRect Win32ClientPixels::Update(const TRect& r) {
  const TRect inside = frame_.Clip(r);
  if (inside.IsEmpty() || !screen_) return {};
  if (scale_ == 1) return inside;
  const TRect out = ScaledRect(inside, scale_).Intersect({0, 0, screenWidth_, screenHeight_});
  RepeatPixels(frame_.Surface(), scale_, out,
               screen_ + static_cast<std::ptrdiff_t>(out.top) * screenWidth_ + out.left, screenWidth_);
  return out;
}
