// The tick count on Windows: the system's own millisecond count.
#include "window/toolkit/platform/tick_count.h"

#include <windows.h>

std::uint32_t ReadTickCount() { return GetTickCount(); }
