#include "window/toolkit/platform/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

int ScaleForDpi(std::string_view text, int minSide) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  double dpi = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
  if (error != std::errc() || !std::isfinite(dpi) || dpi <= 0) return 1;
  const int most = std::max(1, kMaxWindowSide / std::max(1, minSide));
  const double factor = std::floor(dpi / 96 + 0.5);
  return static_cast<int>(std::clamp(factor, 1.0, static_cast<double>(most)));
}
