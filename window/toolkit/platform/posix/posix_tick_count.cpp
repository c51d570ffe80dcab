// The tick count on Linux: milliseconds of the monotonic clock.
#include "window/toolkit/platform/tick_count.h"

#include <chrono>

// Not SDL_GetTicks: its ticks are not all one millisecond long (bench/README.md).
std::uint32_t ReadTickCount() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart);
  return static_cast<std::uint32_t>(milliseconds.count());
}
