#pragma once
// Font files by family and weight: the seam between the lookup that knows
// the installed fonts (fontconfig/) and the engine that renders from font
// files (freetype/).

#include <functional>
#include <string>

struct FontLocation {
  std::string path;  // empty when there is none
  int index = 0;     // the face within the file
  // Bold was asked for but the face is not bold: the renderer thickens it.
  bool embolden = false;
};

// The font file to draw the family in the weight with: the installed font
// that matches best, if usable accepts it. Otherwise the first installed font
// usable accepts, emboldened for bold, and a warning on standard error, once
// per family; with none at all, a location without a path.
FontLocation LocateFont(const std::string& family, bool bold,
                        const std::function<bool(const FontLocation&)>& usable);
