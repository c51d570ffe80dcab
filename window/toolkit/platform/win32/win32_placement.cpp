// The window's place on Windows (win32_placement.h). Relies on user32's
// monitor functions (MonitorFromPoint, MonitorFromWindow, GetMonitorInfoW).
#include "window/toolkit/platform/win32/win32_placement.h"

#include <algorithm>

namespace {

RECT WorkAreaOfMonitor(HMONITOR monitor) {
  MONITORINFO info{};
  // GetMonitorInfoW fails unless cbSize holds the structure's size beforehand.
  info.cbSize = sizeof info;
  if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
  // Starts as the whole primary screen, so a failed SPI_GETWORKAREA still leaves a usable
  // rectangle.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

}  // namespace

RECT WorkAreaAtPointer() {
  POINT pointer{};
  if (GetCursorPos(&pointer)) return WorkAreaOfMonitor(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST));
  if (HWND foreground = GetForegroundWindow())
    return WorkAreaOfMonitor(MonitorFromWindow(foreground, MONITOR_DEFAULTTONEAREST));
  return WorkAreaOfMonitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

RECT WorkAreaOf(const RECT& r) { return WorkAreaOfMonitor(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST)); }

POINT CentredIn(const RECT& work, SIZE window) {
  // In a work area from 0 to 1920, a window 800 wide starts at 560; one 2000 wide would start at
  // -40, so max holds it at 0 and the excess runs off the right.
  return {std::max(work.left, work.left + ((work.right - work.left) - window.cx) / 2),
          std::max(work.top, work.top + ((work.bottom - work.top) - window.cy) / 2)};
}
