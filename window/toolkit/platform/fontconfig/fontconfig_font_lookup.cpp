// Font files by family and weight (font_lookup.h) from fontconfig, with a
// configuration of this process's own, loaded on first use.
#include <fontconfig/fontconfig.h>

#include <set>
#include <string>

#include "window/toolkit/platform/descriptor_shortage.h"
#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/platform/font_lookup.h"

namespace {

struct Fontconfig {
  FcConfig* config = FcInitLoadConfigAndFonts();
  std::set<std::string> warned;  // families already named in a warning

  Fontconfig() = default;
  Fontconfig(const Fontconfig&) = delete;
  Fontconfig& operator=(const Fontconfig&) = delete;
  // Only the private configuration is destroyed: FcFini would pull
  // fontconfig's process-wide state from under any other library that uses it.
  ~Fontconfig() {
    if (config != nullptr) FcConfigDestroy(config);
  }
};

Fontconfig& State() {
  static Fontconfig state;
  return state;
}

// The family goes in as a literal string, not through FcNameParse, so names
// with '-' or ':' in them are not read as sizes or styles.
FontLocation BestMatch(FcConfig* config, const std::string& family, bool bold) {
  FontLocation font;
  if (config == nullptr) return font;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return font;
  if (!family.empty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return font;

  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    font.path = reinterpret_cast<const char*>(file);
  }
  FcPatternGetInteger(match, FC_INDEX, 0, &font.index);
  FcBool embolden = FcFalse;
  FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
  int weight = FC_WEIGHT_REGULAR;
  const bool light_face = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                          weight < FC_WEIGHT_DEMIBOLD;
  font.embolden = bold && (embolden == FcTrue || light_face);
  FcPatternDestroy(match);
  return font;
}

// The first font fontconfig lists that usable accepts.
FontLocation FirstUsable(FcConfig* config, bool bold,
                         const std::function<bool(const FontLocation&)>& usable) {
  FontLocation font;
  font.embolden = bold;
  bool found = false;
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcPattern* all = FcPatternCreate();
  FcFontSet* set = config && objects && all ? FcFontList(config, all, objects) : nullptr;
  for (int i = 0; set && i < set->nfont && !found; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    font.index = 0;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &font.index);
    font.path = reinterpret_cast<const char*>(file);
    found = usable(font);
  }
  if (!found) font.path.clear();
  if (set) FcFontSetDestroy(set);
  if (all) FcPatternDestroy(all);
  if (objects) FcObjectSetDestroy(objects);
  return font;
}

// Reading its configuration, fontconfig holds a few files open at once: the
// file, a folder it includes, a file in that folder.
constexpr long kDescriptorsToReadFonts = 3;

// Why nothing was found: no font installed, as a rule; under a small limit
// on open files, fontconfig could not even read what it has.
std::string WhyNoFont() {
  const std::string shortage = DescriptorShortage(kDescriptorsToReadFonts);
  if (!shortage.empty()) return "too few file descriptors left to read the fonts: " + shortage;
  return "fontconfig lists no font at all";
}

}  // namespace

FontLocation LocateFont(const std::string& family, bool bold,
                        const std::function<bool(const FontLocation&)>& usable) {
  Fontconfig& state = State();
  FontLocation font = BestMatch(state.config, family, bold);
  if (!font.path.empty() && usable(font)) return font;

  font = FirstUsable(state.config, bold, usable);
  if (state.warned.insert(family).second) {
    const std::string instead = !font.path.empty() ? "its text is drawn with " + font.path
                                                   : "its text stays blank: " + WhyNoFont();
    WarnOnStderr("no font found for the family \"" + family + "\"; " + instead);
  }
  return font;
}
