#pragma once
// Whole-number scaling for high-density screens: the window is drawn at 1x and
// each pixel is shown factor x factor times.

#include <string_view>

// The largest side of the window's client area on the screen, in screen
// pixels; also bounds the scale factor.
inline constexpr int kMaxWindowSide = 8192;

// The factor for a screen's dots per inch, as the X resource Xft.dpi gives
// them ("192", "144.0"): the nearest whole number to dpi / 96, halves up, at
// least 1, and small enough that a window of minSide pixels still fits within
// kMaxWindowSide. Text that is no number gives 1.
int ScaleForDpi(std::string_view dpi, int minSide);
