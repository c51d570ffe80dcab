// The table of SDL video drivers: one entry per driver folder the build
// options turned on (ORVANDEL_X11, ORVANDEL_WAYLAND in the root
// CMakeLists.txt), in the way SDL lists its own.

#include "window/toolkit/platform/sdl/sdl_video_drivers.h"

#include <cstring>

namespace {

struct DriverEntry {
  const char* sdlName;
  std::unique_ptr<SdlVideoDriver> (*make)();
};

constexpr DriverEntry kDrivers[] = {
#if ORVANDEL_X11
    {"x11", MakeX11VideoDriver},
#endif
#if ORVANDEL_WAYLAND
    {"wayland", MakeWaylandVideoDriver},
#endif
    {nullptr, nullptr},
};

}  // namespace

std::unique_ptr<SdlVideoDriver> MakeSdlVideoDriver(const char* sdlName) {
  for (const DriverEntry& d : kDrivers) {
    if (d.sdlName && sdlName && std::strcmp(d.sdlName, sdlName) == 0) return d.make();
  }
  return std::make_unique<SdlVideoDriver>();
}
