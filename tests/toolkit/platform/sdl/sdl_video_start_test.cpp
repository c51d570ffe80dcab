// Which Linux windows the program opens: our own Wayland window wherever
// SDL's video would run on its wayland driver, as SDL_VIDEODRIVER, DISPLAY,
// WAYLAND_DISPLAY and XDG_RUNTIME_DIR have it; SDL's x11 driver elsewhere.
#include "window/toolkit/platform/sdl/sdl_video_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for a scope, then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* v = std::getenv(name)) before_ = v;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (before_)
      setenv(name_, before_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

TEST(SdlWouldStartOnWayland, FollowsTheDriversAskedForAndWhatCanBeFound) {
  using V = std::optional<std::string>;
  const V unset;
  struct Case {
    const char* name;
    V videoDriver, display, waylandDisplay, runtimeDir;
    bool wayland;
  };
  const Case cases[] = {
      {"wayland asked", V("wayland"), V(":0"), unset, V("/run/user/1000"), true},
      {"in any case", V("Wayland"), V(":0"), unset, V("/run/user/1000"), true},
      {"wayland first of two", V("wayland,x11"), V(":0"), unset, V("/run/user/1000"), true},
      {"x11 first of two", V("x11,wayland"), V(":0"), unset, V("/run/user/1000"), false},
      {"x11 asked", V("x11"), unset, V("wayland-0"), V("/run/user/1000"), false},
      {"nothing asked, DISPLAY set", unset, V(":0"), V("wayland-0"), V("/run/user/1000"), false},
      {"nothing asked, DISPLAY unset", unset, unset, V("wayland-0"), V("/run/user/1000"), true},
      {"nothing asked, DISPLAY empty", V(""), V(""), unset, V("/run/user/1000"), true},
      {"no runtime directory", V("wayland"), V(":0"), V("wayland-0"), unset, false},
      {"a socket path needs none", V("wayland"), unset, V("/tmp/wl.sock"), unset, true},
  };
  for (const Case& c : cases) {
    const ScopedEnv driver("SDL_VIDEODRIVER", c.videoDriver);
    const ScopedEnv display("DISPLAY", c.display);
    const ScopedEnv wayland("WAYLAND_DISPLAY", c.waylandDisplay);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeDir);
    EXPECT_EQ(SdlWouldStartOnWayland(), c.wayland) << c.name;
  }
}

}  // namespace
