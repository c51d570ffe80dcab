#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start: the monotonic clock on Linux, the system's own tick count
// on Windows. The count wraps after 49.7 days as any 32-bit value does, so callers measure
// intervals as unsigned 32-bit differences.
std::uint32_t ReadTickCount();
