// OpenWaylandWindowSystem (wayland_window.h): our own WaylandBackend.

#include "window/toolkit/platform/wayland_window.h"

#include "window/toolkit/platform/wayland/wayland_backend.h"

// Hands over the backend only if its Open succeeds; otherwise destroys it on return, leaving
// backend null beside the refusal and whyNot passed to Open.
WaylandWindowSystem OpenWaylandWindowSystem(const WindowIdentity& identity) {
  WaylandWindowSystem opened;
  auto backend = std::make_unique<WaylandBackend>();
  if (backend->Open(identity, opened.refusal, opened.whyNot))
    opened.backend = std::move(backend);
  return opened;
}
