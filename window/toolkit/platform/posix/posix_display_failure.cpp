#include "window/toolkit/platform/display_failure.h"

#include <errno.h>  // program_invocation_short_name

#include <cstdio>
#include <cstdlib>

void ExitForDisplayFailure(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::fflush(nullptr);
  // Not exit(): this may run inside Xlib's error handlers, where the
  // connection's state allows no clean shutdown.
  std::_Exit(1);
}
