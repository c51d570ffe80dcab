// The program's end when it cannot show its window in a browser
// (display_failure.h): the line goes to the console as an error and into
// the page, where the window would have been, and the program stops. A
// warning goes to the console alone. Relies on the page (index.html) for
// fail(), which shows the first such line; a page without it gets the line
// in the console only.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "window/toolkit/platform/display_failure.h"

namespace {

std::string& ProgramName() {
  static std::string name;
  return name;
}

EM_JS(void, web_show_failure, (const char* line), {
  const text = UTF8ToString(line);
  if (typeof fail === "function") fail(text); else console.error(text);
});

// "<name>: <text>", or the text alone before main names the program.
std::string Line(const std::string& text) {
  return ProgramName().empty() ? text : ProgramName() + ": " + text;
}

EM_JS(void, web_warn, (const char* line), { console.warn(UTF8ToString(line)); });

}  // namespace

void NameProgramForFailures(const std::string& name, const std::string&) { ProgramName() = name; }

void WarnOnStderr(const std::string& what) {
  web_warn(Line("warning: " + what).c_str());
}

void ExitForDisplayFailure(const std::string& why) {
  const std::string line = Line(why);
  web_show_failure(line.c_str());
  std::exit(1);
}
