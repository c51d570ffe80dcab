// The tick count on Windows: the system's GetTickCount. windows.h declares
// that function under the very name ours has, so the two cannot meet in one
// file; tick_count_win32_system.cpp reads the system's count.
#include "window/toolkit/tick_count.h"

std::uint32_t SystemTickCount();

std::uint32_t GetTickCount() { return SystemTickCount(); }
