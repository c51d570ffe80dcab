// Windows' millisecond tick count, for tick_count_win32.cpp.
#include <windows.h>

#include <cstdint>

std::uint32_t SystemTickCount() { return ::GetTickCount(); }
