#include "window/toolkit/platform/sdl/sdl_video_start.h"

#include <SDL.h>
#include <strings.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "window/toolkit/platform/descriptor_shortage.h"
#include "window/toolkit/platform/display_failure.h"

namespace {

// Why SDL's wayland driver must not be tried though a compositor answers;
// empty when it may be.
std::string waylandRefused;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
bool IsSet(const char* name) { return std::getenv(name) != nullptr; }

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name, ',');)
    if (!name.empty()) names.push_back(name);
  return names;
}

std::string JoinList(const std::vector<std::string>& names, const char* separator) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : separator) + name;
  return list;
}

// SDL matches driver names without regard to case.
bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

std::vector<std::string> SdlDrivers() {
  std::vector<std::string> names;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) names.push_back(SDL_GetVideoDriver(i));
  return names;
}

bool SdlHas(const std::string& name) {
  for (const std::string& d : SdlDrivers())
    if (Same(name, d.c_str())) return true;
  return false;
}

// libwayland finds the compositor's socket in the runtime directory, unless
// WAYLAND_DISPLAY is a path of its own.
bool CompositorCanBeFound() {
  return !Env("XDG_RUNTIME_DIR").empty() || Env("WAYLAND_DISPLAY").rfind('/', 0) == 0;
}

std::string NoRuntimeDirectory() {
  return std::string("XDG_RUNTIME_DIR is ") + (IsSet("XDG_RUNTIME_DIR") ? "empty" : "unset") +
         ", so no Wayland compositor can be found";
}

// What the libraries wrote while SDL's video started, its lines joined: on
// a failure to connect, the X server's reason for refusing the connection
// ("Authorization required, ..."), which Xlib writes.
std::string xServerSaid;

std::string WhyNoX11() {
  if (!IsSet("DISPLAY")) return "DISPLAY is unset";
  if (Env("DISPLAY").empty()) return "DISPLAY is empty";
  if (!xServerSaid.empty())
    return "the X server at DISPLAY=" + Env("DISPLAY") + " refused the connection: " + xServerSaid;
  return "no X server answers at DISPLAY=" + Env("DISPLAY");
}

// Where libwayland looks for the compositor.
std::string CompositorSocket() {
  const std::string socket = Env("WAYLAND_DISPLAY").empty() ? "wayland-0" : Env("WAYLAND_DISPLAY");
  return socket[0] == '/' ? socket : Env("XDG_RUNTIME_DIR") + "/" + socket;
}

std::string WhyNoWayland() {
  if (!CompositorCanBeFound()) return NoRuntimeDirectory();
  if (!waylandRefused.empty()) return waylandRefused;
  return "no Wayland compositor answers at " + CompositorSocket();
}

// Where nothing asked for Wayland, an unset WAYLAND_DISPLAY is the reason
// enough, unless a compositor answered at the default socket all the same.
std::string WhyNoCompositor() {
  if (!waylandRefused.empty()) return waylandRefused;
  return Env("WAYLAND_DISPLAY").empty() ? "WAYLAND_DISPLAY is unset" : WhyNoWayland();
}

std::string WhyNoDriver(const std::string& name) {
  if (Same(name, "x11")) return WhyNoX11();
  if (Same(name, "wayland")) return WhyNoWayland();
  return "SDL's " + name + " driver found no display it can use";
}

// Connecting to a display takes a few descriptors (SDL's X11 driver opens
// two connections at once); with fewer free, the limit is the cause.
constexpr long kDescriptorsToConnect = 8;

std::string WhyNoDescriptors() {
  const std::string shortage = DescriptorShortage(kDescriptorsToConnect);
  return shortage.empty() ? shortage
                          : "too few file descriptors left to connect to the display: " + shortage;
}

// Where SDL tried its own order: X11, then Wayland.
std::string WhyNoDisplay() {
  const std::string descriptors = WhyNoDescriptors();
  if (!descriptors.empty()) return descriptors;
  return "no display: " + WhyNoX11() + " and " + WhyNoCompositor();
}

}  // namespace

void RefuseSdlWayland(const std::string& why) {
  waylandRefused = "the Wayland compositor at " + CompositorSocket() + " cannot show a window: " + why;
}

bool ChooseSdlVideoDrivers(std::string& drivers, std::string& why) {
  const std::string asked = Env("SDL_VIDEODRIVER");
  if (CompositorCanBeFound() && waylandRefused.empty()) {
    drivers = asked;
    return true;
  }
  // SDL tries Wayland when X11 fails.
  if (asked.empty()) {
    drivers = "x11";
    return true;
  }
  std::vector<std::string> left;
  for (const std::string& name : SplitList(asked))
    if (!Same(name, "wayland")) left.push_back(name);
  if (left.empty()) {
    why = "SDL_VIDEODRIVER=" + asked + ", but " + WhyNoWayland();
    return false;
  }
  drivers = JoinList(left, ",");
  if (!waylandRefused.empty() && drivers != asked)
    WarnOnStderr(waylandRefused + "; SDL_VIDEODRIVER's next choice is tried: " + drivers);
  return true;
}

bool SdlWouldStartOnWayland() {
  if (!CompositorCanBeFound()) return false;
  const std::string asked = Env("SDL_VIDEODRIVER");
  if (asked.empty()) return Env("DISPLAY").empty();
  const std::vector<std::string> names = SplitList(asked);
  return !names.empty() && Same(names.front(), "wayland");
}

void NoteWhatLibrariesSaid(const std::string& text) {
  std::vector<std::string> said;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find_first_not_of(" \t\r") != std::string::npos) said.push_back(line);
  xServerSaid = JoinList(said, "; ");
}

std::string WhySdlVideoDidNotStart(const std::string& drivers, const std::string& sdlError) {
  const std::string asked = Env("SDL_VIDEODRIVER");
  if (asked.empty()) return WhyNoDisplay() + " (" + sdlError + ")";
  const std::string descriptors = WhyNoDescriptors();
  std::vector<std::string> reasons;
  for (const std::string& name : SplitList(drivers.empty() ? asked : drivers)) {
    if (!SdlHas(name))
      reasons.push_back("SDL has no video driver \"" + name + "\" (it has " +
                        JoinList(SdlDrivers(), ", ") + ")");
    else
      reasons.push_back(descriptors.empty() ? WhyNoDriver(name) : descriptors);
  }
  return "SDL_VIDEODRIVER=" + asked + ": " + JoinList(reasons, "; ");
}

std::string WhyOnlyAnUnseenDriver() {
  const std::string asked = Env("SDL_VIDEODRIVER");
  if (!asked.empty()) return "SDL_VIDEODRIVER=" + asked + " shows no window";
  return WhyNoDisplay();
}
