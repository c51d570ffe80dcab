#pragma once
// The real window's backend for the platform the program is built for: SDL2
// on Linux, Win32 on Windows. The build picks the one implementation.

#include <memory>
#include <string>

#include "window/toolkit/platform/backend.h"

// How the window system tells the program's windows, as the program names
// them: the toolkit knows no name of its own.
struct WindowIdentity {
  // The desktop entry's name: X11's WM_CLASS, Wayland's app_id.
  std::string applicationId;
  // The name of the Win32 window class.
  std::string windowClass;
};

// Opens the window system for the program's windows; on failure returns
// null and says why in `error`.
std::unique_ptr<Backend> OpenPlatformBackend(const WindowIdentity& identity, std::string& error);
