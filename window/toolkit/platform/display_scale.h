#pragma once
// Whole-number scaling for high-density screens: the window is drawn at 1x and
// each pixel is shown factor x factor times.

#include <string_view>

// The largest side of the window's client area on the screen, in screen
// pixels; also bounds the scale factor.
inline constexpr int kMaxWindowSide = 8192;

// The desktop's factor for a screen's dots per inch, as the X resource
// Xft.dpi gives them ("192", "144.0"): the nearest whole number to dpi / 96,
// halves up, at least 1 and at most kMaxWindowSide. Text that is no number
// gives 1.
int ScaleForDpi(std::string_view dpi);
// The same factor for a number of dots per inch (Windows gives a window's
// DPI as a whole number); 1 for none that is finite and above 0.
int ScaleForDpi(double dpi);

// A size in pixels.
struct PixelSize {
  int width = 0;
  int height = 0;
};

// The largest factor from 1 to wanted at which a 1x client area of the given
// size fits, scaled, both within the screen's work area and within
// kMaxWindowSide each way; 1 where not even 1x fits. A work area with a side
// of 0 or less is unknown and bounds nothing. Only the client area is
// counted: the window manager's frame around it is the window manager's.
int ScaleToFit(int wanted, PixelSize client, PixelSize workArea);
