#pragma once
// Where the window goes: the work area (the monitor less the task bar) of
// the monitor the user is looking at, and a place centred in it.

#include <windows.h>

// The work area of the monitor that holds the pointer; where the pointer
// cannot be read, of the foreground window's monitor, else the primary's.
RECT WorkAreaAtPointer();
// The work area of the monitor that holds most of a rectangle.
RECT WorkAreaOf(const RECT& r);
// The top-left corner that centres a window of the given size in the work
// area; on a work area smaller than the window the caption stays reachable.
POINT CentredIn(const RECT& workArea, SIZE window);
