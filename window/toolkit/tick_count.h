#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, read from the monotonic clock. The count wraps after
// 49.7 days as any 32-bit value does, so callers measure intervals as unsigned 32-bit differences.
std::uint32_t GetTickCount();
