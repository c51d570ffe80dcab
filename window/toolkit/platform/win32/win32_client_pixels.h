#pragma once
// The window's client area in memory: the 1x picture the toolkit draws, and
// the screen's picture in a 32-bit top-down DIB section that GDI copies to
// the window. At scale 1 they are one; at a larger scale each 1x pixel is
// repeated scale x scale times into the DIB as it is presented.

#include <windows.h>

#include <string>

#include "window/toolkit/platform/client_buffer.h"

class Win32ClientPixels {
 public:
  Win32ClientPixels() = default;
  ~Win32ClientPixels() { Free(); }
  Win32ClientPixels(const Win32ClientPixels&) = delete;
  Win32ClientPixels& operator=(const Win32ClientPixels&) = delete;

  // A screen picture of the given size at a scale, the 1x picture that size
  // divided by the scale, rounded up. The 1x pixels both sizes share are
  // kept and the rest take `fill`, so a resize shows no black; the screen
  // picture is made again from the 1x one. False, with everything as it
  // was and the reason in `why`, when the memory cannot be had.
  bool Resize(int screenWidth, int screenHeight, int scale, Pixel fill, std::string& why);
  void Free();

  // The 1x picture.
  PixelView Surface() const { return frame_.Surface(); }
  int Scale() const { return scale_; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  // Brings the screen picture up to date with the 1x pixels inside r, and
  // returns the screen rectangle that shows them (empty when none do).
  TRect Update(const TRect& r);
  // The DC that holds the screen picture, for BitBlt; null while there is
  // none.
  HDC Dc() const { return dc_; }

 private:
  ClientBuffer frame_;  // 1x: the DIB's own pixels at scale 1
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ dcBitmap_ = nullptr;  // what dc_ held before dib_
  Pixel* screen_ = nullptr;     // dib_'s pixels
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  int scale_ = 1;
};
