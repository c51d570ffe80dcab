// The font engine on Linux: fontconfig resolves family names, FreeType renders
// the glyphs.
#include "window/toolkit/graphics/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <errno.h>  // program_invocation_short_name

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "window/toolkit/graphics/utf8.h"

namespace {

constexpr int kDefaultHeight = -11;
// Heights beyond this are clamped: a wild value must not ask FreeType for
// glyph bitmaps of gigabytes.
constexpr int kMaxPixelSize = 512;

// A rendered glyph, one byte (0 or 1) per pixel, placed relative to the pen
// position on the baseline.
struct Glyph {
  int left = 0;  // pen to first column
  int top = 0;   // baseline up to first row
  int width = 0;
  int rows = 0;
  int advance = 0;  // whole pixels
  std::vector<std::uint8_t> ink;
};

struct ResolvedFont {
  std::string file;
  int index = 0;
  bool embolden = false;  // bold asked for, but the family has no bold face
  FT_Face face = nullptr;
};

struct SizedFace {
  FT_Size size = nullptr;  // null when the face cannot take this height
  int pixel_size = 0;
  TextMetrics metrics;
};

// Everything needed to measure or draw one TFontSpec.
struct FontInstance {
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  int pixel_size = 0;
  bool embolden = false;
  TextMetrics metrics;
};

int ClampedHeight(int height) {
  if (height == 0) return kDefaultHeight;
  return std::clamp(height, -kMaxPixelSize, kMaxPixelSize);
}

// Cell metrics of the face's active size, rounded outwards to whole pixels.
TextMetrics ActiveMetrics(FT_Face face) {
  const FT_Size_Metrics& m = face->size->metrics;
  TextMetrics metrics;
  metrics.ascent = static_cast<int>(std::max<FT_Pos>(0, (m.ascender + 63) >> 6));
  metrics.descent = static_cast<int>(std::max<FT_Pos>(0, (-m.descender + 63) >> 6));
  metrics.height = metrics.ascent + metrics.descent;
  return metrics;
}

// Sets the active size to pixel_size; a face with bitmap strikes only takes the
// strike nearest in height. Returns the pixel size in effect, or 0.
int SetPixelSize(FT_Face face, int pixel_size) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) == 0) return pixel_size;
  if (face->num_fixed_sizes <= 0) return 0;
  int nearest = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i) {
    if (std::abs(face->available_sizes[i].height - pixel_size) <
        std::abs(face->available_sizes[nearest].height - pixel_size)) {
      nearest = i;
    }
  }
  if (FT_Select_Size(face, nearest) != 0) return 0;
  return static_cast<int>(face->size->metrics.y_ppem);
}

// The pixel size whose text cell comes closest to cell_height; on a tie the
// smaller cell wins so that text does not outgrow the box it was sized for.
int PixelSizeForCell(FT_Face face, int cell_height) {
  const long design_cell = static_cast<long>(face->ascender) - face->descender;
  int estimate = cell_height;
  if (FT_IS_SCALABLE(face) && design_cell > 0) {
    estimate = static_cast<int>(static_cast<long>(cell_height) * face->units_per_EM / design_cell);
  }
  int best_size = 0;
  int best_error = INT_MAX;
  int best_cell = INT_MAX;
  for (int size = std::max(1, estimate - 2); size <= std::min(kMaxPixelSize, estimate + 2);
       ++size) {
    if (SetPixelSize(face, size) == 0) continue;
    const int cell = ActiveMetrics(face).height;
    const int error = std::abs(cell - cell_height);
    if (error < best_error || (error == best_error && cell < best_cell)) {
      best_size = size;
      best_error = error;
      best_cell = cell;
    }
  }
  return best_size;
}

Glyph RenderGlyph(FT_Face face, FT_UInt index, bool embolden) {
  Glyph glyph;
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return glyph;
  FT_GlyphSlot slot = face->glyph;
  if (embolden) FT_GlyphSlot_Embolden(slot);
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
    return glyph;
  }
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    return glyph;
  }
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.ink.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
  const int pitch = std::abs(bitmap.pitch);
  for (int row = 0; row < glyph.rows; ++row) {
    // A negative pitch stores the rows bottom-up.
    const int stored_row = bitmap.pitch >= 0 ? row : glyph.rows - 1 - row;
    const unsigned char* bits = bitmap.buffer + static_cast<std::ptrdiff_t>(stored_row) * pitch;
    for (int col = 0; col < glyph.width; ++col) {
      const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                          ? (bits[col >> 3] & (0x80 >> (col & 7)))
                          : bits[col] >= 128;
      glyph.ink[static_cast<std::size_t>(row) * glyph.width + col] = on ? 1 : 0;
    }
  }
  return glyph;
}

// fontconfig and FreeType state with the caches built on them. Created on first
// use; the destructor at process exit hands every resource back.
class FontLibrary {
 public:
  static FontLibrary& Get() {
    static FontLibrary library;
    return library;
  }

  const ResolvedFont& Resolve(const std::string& name, bool bold) {
    const auto key = std::make_pair(name, bold);
    auto it = resolved_.find(key);
    if (it == resolved_.end()) {
      ResolvedFont font = Match(name, bold);
      if (!font.file.empty()) font.face = OpenFace(font.file, font.index);
      if (font.face == nullptr) font = AnyFont(name, bold);
      it = resolved_.emplace(key, std::move(font)).first;
    }
    return it->second;
  }

  std::optional<FontInstance> Open(const TFontSpec& wanted) {
    const ResolvedFont& font = Resolve(wanted.name, wanted.bold);
    if (font.face == nullptr) return std::nullopt;
    const SizedFace& sized = SizeFor(font.face, ClampedHeight(wanted.height));
    if (sized.size == nullptr) return std::nullopt;
    return FontInstance{font.face, sized.size, sized.pixel_size, font.embolden, sized.metrics};
  }

  const Glyph& GlyphFor(const FontInstance& font, char32_t code) {
    const FT_UInt index = FT_Get_Char_Index(font.face, code);
    const auto key = std::make_tuple(font.face, font.pixel_size, index, font.embolden);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
      FT_Activate_Size(font.size);
      it = glyphs_.emplace(key, RenderGlyph(font.face, index, font.embolden)).first;
    }
    return it->second;
  }

 private:
  FontLibrary() {
    config_ = FcInitLoadConfigAndFonts();
    if (FT_Init_FreeType(&freetype_) != 0) freetype_ = nullptr;
  }

  ~FontLibrary() {
    for (auto& [key, face] : faces_) {
      if (face != nullptr) FT_Done_Face(face);  // also frees its sizes
    }
    if (freetype_ != nullptr) FT_Done_FreeType(freetype_);
    // Only the private configuration is destroyed: FcFini would pull fontconfig's
    // process-wide state from under any other library that uses it.
    if (config_ != nullptr) FcConfigDestroy(config_);
  }

  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The family goes in as a literal string, not through FcNameParse, so names
  // with '-' or ':' in them are not read as sizes or styles.
  ResolvedFont Match(const std::string& name, bool bold) {
    ResolvedFont font;
    if (config_ == nullptr) return font;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return font;
    if (!name.empty()) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return font;

    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
      font.file = reinterpret_cast<const char*>(file);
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

  // When the family resolves to no usable font: says so once per family,
  // and takes the first font fontconfig lists that FreeType can open.
  ResolvedFont AnyFont(const std::string& name, bool bold) {
    ResolvedFont font;
    font.embolden = bold;
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcPattern* all = FcPatternCreate();
    FcFontSet* set = config_ && objects && all ? FcFontList(config_, all, objects) : nullptr;
    for (int i = 0; set && i < set->nfont && font.face == nullptr; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
      font.index = 0;
      FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &font.index);
      font.file = reinterpret_cast<const char*>(file);
      font.face = OpenFace(font.file, font.index);
    }
    if (font.face == nullptr) font.file.clear();
    if (set) FcFontSetDestroy(set);
    if (all) FcPatternDestroy(all);
    if (objects) FcObjectSetDestroy(objects);
    if (warned_.insert(name).second) {
      std::fprintf(stderr, "%s: warning: no font found for the family \"%s\"; %s\n",
                   program_invocation_short_name, name.c_str(),
                   font.face ? ("its text is drawn with " + font.file).c_str()
                             : "its text stays blank: fontconfig lists no font at all");
    }
    return font;
  }

  FT_Face OpenFace(const std::string& file, int index) {
    const auto key = std::make_pair(file, index);
    auto it = faces_.find(key);
    if (it == faces_.end()) {
      FT_Face face = nullptr;
      if (freetype_ == nullptr || FT_New_Face(freetype_, file.c_str(), index, &face) != 0) {
        face = nullptr;
      }
      it = faces_.emplace(key, face).first;
    }
    return it->second;
  }

  // Negative heights are the em size; positive ones the whole text cell.
  const SizedFace& SizeFor(FT_Face face, int height) {
    const auto key = std::make_pair(face, height);
    auto it = sizes_.find(key);
    if (it != sizes_.end()) return it->second;

    SizedFace sized;
    if (FT_New_Size(face, &sized.size) == 0) {
      FT_Activate_Size(sized.size);
      const int requested = height < 0 ? -height : PixelSizeForCell(face, height);
      sized.pixel_size = requested > 0 ? SetPixelSize(face, requested) : 0;
      if (sized.pixel_size > 0) {
        sized.metrics = ActiveMetrics(face);
      } else {
        FT_Done_Size(sized.size);
        sized.size = nullptr;
      }
    }
    return sizes_.emplace(key, sized).first->second;
  }

  FcConfig* config_ = nullptr;
  FT_Library freetype_ = nullptr;
  std::map<std::pair<std::string, bool>, ResolvedFont> resolved_;
  std::set<std::string> warned_;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  std::map<std::pair<FT_Face, int>, SizedFace> sizes_;
  std::map<std::tuple<FT_Face, int, FT_UInt, bool>, Glyph> glyphs_;
};

// Copies the glyph's ink with its top-left pixel at (left, top). Callers pass
// an area already clipped to the target.
void BlitGlyph(PixelView target, const TRect& area, long long left, long long top,
               const Glyph& glyph, Pixel ink) {
  const long long x0 = std::max<long long>(left, area.left);
  const long long x1 = std::min<long long>(left + glyph.width, area.right);
  const long long y0 = std::max<long long>(top, area.top);
  const long long y1 = std::min<long long>(top + glyph.rows, area.bottom);
  for (long long y = y0; y < y1; ++y) {
    Pixel* row = target.Row(static_cast<int>(y));
    const std::uint8_t* bits = glyph.ink.data() + (y - top) * glyph.width;
    for (long long x = x0; x < x1; ++x) {
      if (bits[x - left] != 0) row[x] = ink;
    }
  }
}

}  // namespace

TextMetrics FontMetrics(const TFontSpec& font) {
  const auto instance = FontLibrary::Get().Open(font);
  return instance ? instance->metrics : TextMetrics{};
}

int TextWidth(const TFontSpec& font, std::string_view utf8) {
  if (utf8.empty()) return 0;
  FontLibrary& library = FontLibrary::Get();
  const auto instance = library.Open(font);
  if (!instance) return 0;
  long long width = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    width += library.GlyphFor(*instance, NextCodePoint(utf8, pos)).advance;
  }
  return static_cast<int>(std::min<long long>(width, INT_MAX));
}

void RenderText(PixelView target, const TRect& clip, int x, int y, const TFontSpec& font,
              std::string_view utf8) {
  if (target.pixels == nullptr || utf8.empty()) return;
  const TRect area = clip.Intersect(target.Bounds());
  if (area.IsEmpty()) return;
  FontLibrary& library = FontLibrary::Get();
  const auto instance = library.Open(font);
  if (!instance) return;

  const Pixel ink = ToPixel(font.color);
  const long long baseline = static_cast<long long>(y) + instance->metrics.ascent;
  long long pen = x;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Glyph& glyph = library.GlyphFor(*instance, NextCodePoint(utf8, pos));
    BlitGlyph(target, area, pen + glyph.left, baseline - glyph.top, glyph, ink);
    pen += glyph.advance;
  }
}

std::string ResolveFontFile(const TFontSpec& font) {
  return FontLibrary::Get().Resolve(font.name, font.bold).file;
}
