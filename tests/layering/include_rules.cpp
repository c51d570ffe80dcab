/*
 * Decides from source text alone which includes cross a layer boundary. CheckTree gathers the
 * sources, makes each path relative to the root and hands it with the file's text to CheckFile,
 * which extracts the includes and asks Broken about each one. Broken turns the including path, and
 * a quoted target too, into a Layer by prefix, and answers with a reason or an empty string. No
 * state is kept between files, so CheckFile also works on made-up text.
 */
#include "tests/layering/include_rules.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace layering {
namespace {

constexpr std::string_view kToolkit = "window/toolkit/";
constexpr std::string_view kGraphics = "window/toolkit/graphics/";
constexpr std::string_view kUi = "window/toolkit/ui/";
constexpr std::string_view kPlatform = "window/toolkit/platform/";

enum class Layer { Graphics, Ui, Seam, PlatformFolder, Program, Timer, Other };

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The first matching prefix wins, so narrow prefixes must stay above wide ones:
// "window/toolkit/ui/form.h" also begins with "window/toolkit/" and "window/".
Layer LayerOf(std::string_view path) {
  if (StartsWith(path, kGraphics)) return Layer::Graphics;
  if (StartsWith(path, kUi)) return Layer::Ui;
  // A further slash after the prefix means a subfolder: "backend.h" has none and is a seam,
  // "sdl/sdl_backend.h" has one.
  if (StartsWith(path, kPlatform))
    return path.find('/', kPlatform.size()) == std::string_view::npos ? Layer::Seam
                                                                       : Layer::PlatformFolder;
  // Must come before the "window/" test below, which would otherwise class stray toolkit paths as
  // Program.
  if (StartsWith(path, kToolkit)) return Layer::Other;
  if (StartsWith(path, "timer/")) return Layer::Timer;
  if (StartsWith(path, "scene/") || StartsWith(path, "animation/") ||
      StartsWith(path, "window/") || path == "Project1.cpp")
    return Layer::Program;
  return Layer::Other;
}

// "window/toolkit/platform/sdl/sdl_backend.h" -> "sdl".
std::string_view PlatformFolderOf(std::string_view path) {
  // The path must already be known to start with kPlatform; substr throws if it is shorter than
  // the prefix.
  const std::string_view rest = path.substr(kPlatform.size());
  return rest.substr(0, rest.find('/'));
}

// Headers of a window system, a font library or an operating system's own
// API, as the program's folders must never name them.
bool IsWindowSystemHeader(std::string_view header) {
  // These are prefixes, so "emscripten" covers both <emscripten.h> and <emscripten/html5.h>. Case
  // matters.
  for (std::string_view p : {"SDL", "X11/", "wayland-", "xdg-", "windows.h", "windowsx.h", "winuser.h",
                             "wingdi.h", "ft2build.h", "freetype/", "fontconfig/", "emscripten"})
    if (StartsWith(header, p)) return true;
  return false;
}

// A standard C++ header: a name without an extension (<vector>, <cstdint>).
bool IsStandardCppHeader(std::string_view header) { return header.find('.') == std::string_view::npos; }

struct Include {
  int line;
  bool angled;
  std::string name;
};

// Scans line by line without preprocessing, so an include inside an inactive #if branch is
// reported as well. Line numbers start at 1 and count blank lines.
std::vector<Include> IncludesOf(std::string_view text) {
  std::vector<Include> found;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') continue;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
    i = line.find_first_of("<\"", i + 7);
    if (i == std::string::npos) continue;  // a macro, as FreeType's FT_*_H
    const char close = line[i] == '<' ? '>' : '"';
    const std::size_t end = line.find(close, i + 1);
    if (end == std::string::npos) continue;
    // The name is stored without its delimiters; the angled flag keeps which kind they were.
    found.push_back({number, line[i] == '<', line.substr(i + 1, end - i - 1)});
  }
  return found;
}

// Why `file` may not include `inc`; empty when it may.
std::string Broken(std::string_view file, const Include& inc) {
  const Layer from = LayerOf(file);
  if (inc.angled) {
    switch (from) {
      case Layer::Graphics:
        return IsStandardCppHeader(inc.name) ? "" : "graphics uses standard C++ only";
      case Layer::Ui:
        return IsStandardCppHeader(inc.name) ? "" : "ui uses standard C++ only";
      case Layer::Seam:
        return IsStandardCppHeader(inc.name) ? "" : "a seam header names no platform";
      case Layer::Program:
        return IsWindowSystemHeader(inc.name) ? "the program reaches the window system only through the toolkit"
                                              : "";
      // Platform folders may name any system header; Timer and Other have no rule for angled
      // includes either.
      default:
        return "";
    }
  }
  // A quoted name is read as a path from the source root. A bare "raster.h" therefore becomes
  // Other, which graphics, ui, seams and platform folders all refuse.
  const Layer to = LayerOf(inc.name);
  switch (from) {
    case Layer::Graphics:
      // The specific reasons come before the catch-all test, which would also refuse these targets
      // but with a vaguer message.
      if (to == Layer::Ui) return "graphics knows nothing of ui";
      if (to == Layer::Seam || to == Layer::PlatformFolder) return "graphics knows no platform";
      if (to != Layer::Graphics) return "graphics includes only graphics";
      return "";
    case Layer::Ui:
      if (to == Layer::PlatformFolder) return "ui reaches a platform only through a seam header";
      if (to != Layer::Graphics && to != Layer::Ui && to != Layer::Seam) return "ui includes only the toolkit";
      return "";
    case Layer::Seam:
      if (to != Layer::Graphics && to != Layer::Seam) return "a seam header includes only graphics and seams";
      return "";
    case Layer::PlatformFolder:
      // The layer test has to come first, since PlatformFolderOf needs a name under the platform
      // prefix. From x11/ to sdl/ the folders differ and the include is refused; x11/ to x11/
      // passes.
      if (to == Layer::PlatformFolder && PlatformFolderOf(inc.name) != PlatformFolderOf(file))
        return "one platform reaches another only through a seam header";
      if (to == Layer::Ui) return "a platform knows nothing of ui";
      if (to != Layer::Graphics && to != Layer::Seam && to != Layer::PlatformFolder)
        return "a platform includes only the toolkit";
      return "";
    case Layer::Program:
    case Layer::Timer:
      if (to == Layer::PlatformFolder) return "the program reaches a platform only through a seam header";
      return "";
    default:
      return "";
  }
}

}  // namespace

// The path only selects the rules and labels the results; the file is never opened here.
std::vector<Violation> CheckFile(std::string_view file, std::string_view text) {
  std::vector<Violation> out;
  for (const Include& inc : IncludesOf(text)) {
    std::string why = Broken(file, inc);
    if (!why.empty()) out.push_back({std::string(file), inc.line, inc.name, inc.angled, std::move(why)});
  }
  return out;
}

// The four folders must exist under the root, as the directory iterator throws on a missing one.
// Violations are in line order within a file, but the order of files in a folder is unspecified.
std::vector<Violation> CheckTree(const std::string& sourceRoot) {
  namespace fs = std::filesystem;
  std::vector<Violation> out;
  const fs::path root(sourceRoot);
  std::vector<fs::path> files{root / "Project1.cpp"};
  for (const char* dir : {"timer", "scene", "animation", "window"})
    for (const auto& entry : fs::recursive_directory_iterator(root / dir))
      if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
        files.push_back(entry.path());
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The generic form uses forward slashes on every platform, which the prefixes in LayerOf
    // depend on.
    const std::string relative = path.lexically_relative(root).generic_string();
    for (Violation& v : CheckFile(relative, text)) out.push_back(std::move(v));
  }
  return out;
}

std::string Describe(const Violation& v) {
  const std::string name = v.angled ? "<" + v.include + ">" : "\"" + v.include + "\"";
  return v.file + ":" + std::to_string(v.line) + ": includes " + name + ": " + v.rule;
}

}  // namespace layering
