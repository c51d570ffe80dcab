#pragma once
// What the end-to-end tests of the Windows program under Wine share: the
// prefix of this run and the renderings made under the same Wine.

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/e2e/rendering.h"

namespace e2e {

// This run's Wine prefix, which wine_prefix.sh names in WINE_PREFIX_FILE,
// made the one Wine runs in, without its debug output; empty when there is
// none.
inline std::string UseThisRunsPrefix() {
  std::ifstream in(WINE_PREFIX_FILE);
  std::string prefix;
  std::getline(in, prefix);
  if (!prefix.empty()) {
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
  }
  return prefix;
}

// The Windows build of orvandel_snapshot, run under Wine: the same
// renderings with GDI's text.
inline const Renderer& Windows() {
  static const Renderer renderer({WINE64, WINDOWS_SNAPSHOT}, 120);
  return renderer;
}

}  // namespace e2e
