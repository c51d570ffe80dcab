// The display-failure exit and the warnings on Linux (display_failure.h):
// one line on stderr each. Relies on glibc's program_invocation_short_name
// until main names the program.
#include "window/toolkit/platform/display_failure.h"

#include <errno.h>  // program_invocation_short_name

#include <cstdio>
#include <cstdlib>

namespace {

std::string& ProgramName() {
  static std::string name = program_invocation_short_name;
  return name;
}

}  // namespace

void NameProgramForFailures(const std::string& name, const std::string& /*title*/) {
  ProgramName() = name;
}

void WarnOnStderr(const std::string& what) {
  std::fprintf(stderr, "%s: warning: %s\n", ProgramName().c_str(), what.c_str());
  std::fflush(stderr);
}

void ExitForDisplayFailure(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), why.c_str());
  std::fflush(nullptr);
  // Not exit(): this may run inside Xlib's error handlers, where the
  // connection's state allows no clean shutdown.
  std::_Exit(1);
}
