/*
 * Turns a screen density into a whole scale factor, then limits a wanted factor to what the window
 * size and work area allow. Unusable densities fall back to 1.
 */
#include "window/toolkit/platform/display_scale.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

int ScaleForDpi(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A plain decimal number: no sign before it, no hexadecimal form.
  if (text.empty() || text.front() == '+' || text.starts_with("0x") || text.starts_with("0X"))
    return 1;
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string number(text);
  char* end = nullptr;
  errno = 0;
  const double dpi = std::strtod(number.c_str(), &end);
  // Negative numbers and "nan" or "inf" parse, so they are refused here.
  if (end == number.c_str() || errno == ERANGE || !std::isfinite(dpi) || dpi <= 0) return 1;
  return ScaleForDpi(dpi);
}

int ScaleForDpi(double dpi) {
  if (!std::isfinite(dpi) || dpi <= 0) return 1;
  const double factor = std::floor(dpi / 96 + 0.5);
  // Clamped while still a double, as converting one beyond int's range is undefined.
  return static_cast<int>(std::clamp(factor, 1.0, static_cast<double>(kMaxWindowSide)));
}

namespace {

// The largest factor at which side pixels fit in room; 0 where none does.
int FactorWithin(int side, int room) { return room / std::max(1, side); }

}  // namespace

int ScaleToFit(int wanted, PixelSize client, PixelSize workArea) {
  int most = std::min(FactorWithin(client.width, kMaxWindowSide),
                      FactorWithin(client.height, kMaxWindowSide));
  if (workArea.width > 0 && workArea.height > 0) {
    most = std::min({most, FactorWithin(client.width, workArea.width),
                     FactorWithin(client.height, workArea.height)});
  }
  // The outer max comes last, since most is 0 when not even 1x fits. An 800x500 client in
  // 2560x1440 allows min(3, 2), so wanted 3 gives 2.
  return std::max(1, std::min(wanted, most));
}
