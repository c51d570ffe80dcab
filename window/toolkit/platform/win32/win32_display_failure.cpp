// The display-failure exit on Windows (display_failure.h): the line on
// stderr and, since a GUI program has no console, in a message box for
// whoever started it by a double-click. Relies on user32's MessageBoxW.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/platform/win32/win32_wide_text.h"

namespace {

std::string programName;
std::string programTitle;

// "<name>: <text>", or the text alone before main names the program.
std::string Line(const std::string& text) {
  return programName.empty() ? text : programName + ": " + text;
}

}  // namespace

void NameProgramForFailures(const std::string& name, const std::string& title) {
  programName = name;
  programTitle = title;
}

void WarnOnStderr(const std::string& what) {
  std::fprintf(stderr, "%s\n", Line("warning: " + what).c_str());
  std::fflush(stderr);
}

void ExitForDisplayFailure(const std::string& why) {
  const std::string line = Line(why);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(nullptr);
  MessageBoxW(nullptr, WidenUtf8(line).c_str(), WidenUtf8(programTitle).c_str(),
              MB_OK | MB_ICONERROR);
  std::exit(1);
}
