#pragma once
// A window's dots per inch and the frame round a client area at them. The
// functions that give them per window exist only from Windows 10; before
// that the system's one DPI serves every window.

#include <windows.h>

// The DPI of the monitor the window is on (96 is 100 %).
int WindowDpi(HWND window);

// The window's outer size for a client area of the given size at a DPI:
// the frame and caption drawn at that DPI.
SIZE WindowSizeFor(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);
