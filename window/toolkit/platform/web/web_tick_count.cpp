// The millisecond tick count in a browser (tick_count.h): the whole
// milliseconds of the page's high-resolution clock, performance.now(). The
// cycle counter reads the same clock at its full resolution.
#include <emscripten.h>

#include <cmath>

#include "window/toolkit/platform/tick_count.h"

std::uint32_t ReadTickCount() {
  // Wraps as a 32-bit count does, like the tick counts of the other platforms.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(emscripten_get_now())));
}
