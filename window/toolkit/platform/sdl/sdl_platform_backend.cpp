// The platform backend on Linux: our own Wayland window where SDL would run
// on its wayland driver (wayland_window.h), else SDL2. Where our own window
// cannot be had on a compositor that answers, one line says why and SDL
// shows the window.

#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/platform/platform_backend.h"
#include "window/toolkit/platform/sdl/sdl_backend.h"
#include "window/toolkit/platform/sdl/sdl_video_start.h"
#if ORVANDEL_WAYLAND
#include "window/toolkit/platform/wayland_window.h"
#endif

std::unique_ptr<Backend> OpenPlatformBackend(const WindowIdentity& identity, std::string& error) {
#if ORVANDEL_WAYLAND
  if (SdlWouldStartOnWayland()) {
    WaylandWindowSystem own = OpenWaylandWindowSystem(identity);
    if (own.backend) return std::move(own.backend);
    // Where no compositor answered, SDL finds none either and says why.
    if (own.refusal == WaylandRefusal::kShowsNoWindows)
      RefuseSdlWayland(own.whyNot);
    else if (own.refusal == WaylandRefusal::kOther)
      WarnOnStderr(own.whyNot + "; the window is shown through SDL");
  }
#endif
  SdlBackend::SetApplicationId(identity.applicationId);
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->Open()) {
    error = backend->Error();
    return nullptr;
  }
  return backend;
}
