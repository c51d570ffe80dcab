#pragma once
// The seam between the Linux backend's chooser (sdl/sdl_platform_backend.cpp)
// and our own Wayland window (wayland/): a window on the compositor through
// libwayland-client and libdecor, without SDL, so that no OpenGL is ever
// loaded. Where it cannot be had the chooser shows the window through SDL.

#include <memory>
#include <string>

#include "window/toolkit/platform/platform_backend.h"

struct WaylandWindowSystem {
  // The backend; null when our own window cannot be had.
  std::unique_ptr<Backend> backend;
  // Whether a compositor answered at all: where none did, SDL would find
  // none either, and says why in the user's terms.
  bool compositorAnswered = false;
  // Why there is no backend, when a compositor answered.
  std::string whyNot;
};

// Connects to the compositor that WAYLAND_DISPLAY and XDG_RUNTIME_DIR name.
WaylandWindowSystem OpenWaylandWindowSystem(const WindowIdentity& identity);
