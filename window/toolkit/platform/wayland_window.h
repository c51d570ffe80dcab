#pragma once
// The seam between the Linux backend's chooser (sdl/sdl_platform_backend.cpp)
// and our own Wayland window (wayland/): a window on the compositor through
// libwayland-client and libdecor, without SDL, so that no OpenGL is ever
// loaded. Where it cannot be had the chooser shows the window through SDL.

#include <memory>
#include <string>

#include "window/toolkit/platform/platform_backend.h"

// Where our own window cannot be had, what the compositor answered.
enum class WaylandRefusal {
  // No compositor answered: SDL would find none either, and says why in
  // the user's terms.
  kNoCompositor,
  // What answered shows no window: it offers no wl_compositor or no
  // xdg_wm_base, or it broke the connection before listing what it offers
  // (something other than a compositor listens there). SDL's wayland driver
  // does not find that out, and crashes, so it must not be tried.
  kShowsNoWindows,
  // One answered, and SDL may still show a window on it.
  kOther,
};

struct WaylandWindowSystem {
  // The backend; null when our own window cannot be had.
  std::unique_ptr<Backend> backend;
  WaylandRefusal refusal = WaylandRefusal::kNoCompositor;
  // Why there is no backend, when a compositor answered.
  std::string whyNot;
};

// Connects to the compositor that WAYLAND_DISPLAY and XDG_RUNTIME_DIR name.
WaylandWindowSystem OpenWaylandWindowSystem(const WindowIdentity& identity);
