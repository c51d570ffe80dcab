#pragma once
// The real window's backend for the platform the program is built for: SDL2
// on Linux, Win32 on Windows. The build picks the one implementation.

#include <memory>
#include <string>

#include "window/toolkit/platform/backend.h"

// Opens the window system for the program known to the desktop by
// applicationId (its desktop entry's name); on failure returns null and says why in `error`.
std::unique_ptr<Backend> OpenPlatformBackend(const std::string& applicationId, std::string& error);
