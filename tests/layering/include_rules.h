#pragma once
// The layers of the program and its toolkit, as the includes show them:
//
//   window/toolkit/graphics/    standard C++ and graphics/ only
//   window/toolkit/ui/          also the seam headers of platform/
//   window/toolkit/platform/    seam headers: graphics/ and other seams
//   window/toolkit/platform/X/  also its own folder and any system header,
//                               never another platform folder
//   scene/, animation/, window/ and Project1.cpp: anything above except a
//                               platform folder or a window system's header
//
// A platform reaches another only through a seam header in platform/.

#include <string>
#include <string_view>
#include <vector>

namespace layering {

struct Violation {
  std::string file;  // relative to the source root
  int line = 0;
  std::string include;
  bool angled = false;  // <...> rather than "..."
  std::string rule;  // why it may not be included
};

// The includes of one source file that break a rule, in order. file is the
// path from the source root ("window/toolkit/ui/form.cpp").
std::vector<Violation> CheckFile(std::string_view file, std::string_view text);

// Every source file under the program's folders, checked.
std::vector<Violation> CheckTree(const std::string& sourceRoot);

// "window/toolkit/ui/form.cpp:12: includes <SDL.h>: ui knows no platform"
std::string Describe(const Violation& v);

}  // namespace layering
