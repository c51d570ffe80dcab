// The font engine on Linux (graphics/font_engine.h): FreeType renders the
// glyphs, hinted and one bit deep, from the font files the lookup of
// platform/font_lookup.h names. Faces, sizes and glyphs are cached for the
// life of the process.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "window/toolkit/graphics/font_engine.h"
#include "window/toolkit/graphics/glyph_run_ink.h"
#include "window/toolkit/platform/font_lookup.h"

namespace {

// A rendered glyph, one byte (0 or 1) per pixel, placed relative to the pen
// position on the baseline.
struct Glyph {
  int left = 0;  // pen to first column
  int top = 0;   // baseline down to first row
  int width = 0;
  int rows = 0;
  int advance = 0;  // whole pixels
  std::vector<std::uint8_t> ink;
};

struct ResolvedFont {
  FontLocation file;
  FT_Face face = nullptr;
};

struct SizedFace {
  FT_Size size = nullptr;  // null when the face cannot take this height
  int pixel_size = 0;
  TextMetrics metrics;
};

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
  for (int size = std::max(1, estimate - 2); size <= std::min(kMaxFontPixelSize, estimate + 2);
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
  glyph.top = -slot->bitmap_top;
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

class FreeTypeFonts;

// One face at one pixel size, emboldened or not.
class FreeTypeFont final : public EngineFont {
 public:
  FreeTypeFont(FreeTypeFonts& fonts, FT_Face face, const SizedFace& sized, bool embolden)
      : fonts_(fonts),
        face_(face),
        size_(sized.size),
        pixel_size_(sized.pixel_size),
        embolden_(embolden),
        metrics_(sized.metrics) {}

  TextMetrics Metrics() const override { return metrics_; }
  void Advances(std::u32string_view text, std::span<int> advances) override;
  void Ink(std::u32string_view text, int x, int y, const TRect& area, InkMask& ink) override;

 private:
  const Glyph& GlyphFor(char32_t code);

  FreeTypeFonts& fonts_;
  FT_Face face_;
  FT_Size size_;
  int pixel_size_;
  bool embolden_;
  TextMetrics metrics_;
};

// The FreeType library with the faces, sizes, glyphs and fonts made from it.
// The destructor at process exit hands every resource back.
class FreeTypeFonts final : public FontEngine {
 public:
  FreeTypeFonts() {
    if (FT_Init_FreeType(&freetype_) != 0) freetype_ = nullptr;
  }

  ~FreeTypeFonts() override {
    for (auto& [key, face] : faces_) {
      if (face != nullptr) FT_Done_Face(face);  // also frees its sizes
    }
    if (freetype_ != nullptr) FT_Done_FreeType(freetype_);
  }

  FreeTypeFonts(const FreeTypeFonts&) = delete;
  FreeTypeFonts& operator=(const FreeTypeFonts&) = delete;

  EngineFont* Open(const std::string& family, int height, bool bold) override {
    const auto key = std::make_tuple(family, height, bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      std::unique_ptr<FreeTypeFont> font;
      const ResolvedFont& resolved = Resolve(family, bold);
      if (resolved.face != nullptr) {
        const SizedFace& sized = SizeFor(resolved.face, height);
        if (sized.size != nullptr) {
          font = std::make_unique<FreeTypeFont>(*this, resolved.face, sized,
                                                resolved.file.embolden);
        }
      }
      it = fonts_.emplace(key, std::move(font)).first;
    }
    return it->second.get();
  }

  std::string FontFile(const std::string& family, int, bool bold) override {
    return Resolve(family, bold).file.path;
  }

  const Glyph& GlyphFor(FT_Face face, FT_Size size, int pixel_size, bool embolden,
                        char32_t code) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    const auto key = std::make_tuple(face, pixel_size, index, embolden);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
      FT_Activate_Size(size);
      it = glyphs_.emplace(key, RenderGlyph(face, index, embolden)).first;
    }
    return it->second;
  }

 private:
  const ResolvedFont& Resolve(const std::string& family, bool bold) {
    const auto key = std::make_pair(family, bold);
    auto it = resolved_.find(key);
    if (it == resolved_.end()) {
      ResolvedFont font;
      font.file = LocateFont(family, bold, [this](const FontLocation& file) {
        return OpenFace(file.path, file.index) != nullptr;
      });
      if (!font.file.path.empty()) font.face = OpenFace(font.file.path, font.file.index);
      it = resolved_.emplace(key, std::move(font)).first;
    }
    return it->second;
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

  FT_Library freetype_ = nullptr;
  std::map<std::pair<std::string, bool>, ResolvedFont> resolved_;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  std::map<std::pair<FT_Face, int>, SizedFace> sizes_;
  std::map<std::tuple<FT_Face, int, FT_UInt, bool>, Glyph> glyphs_;
  std::map<std::tuple<std::string, int, bool>, std::unique_ptr<FreeTypeFont>> fonts_;
};

const Glyph& FreeTypeFont::GlyphFor(char32_t code) {
  return fonts_.GlyphFor(face_, size_, pixel_size_, embolden_, code);
}

void FreeTypeFont::Advances(std::u32string_view text, std::span<int> advances) {
  for (std::size_t i = 0; i < text.size(); ++i) advances[i] = GlyphFor(text[i]).advance;
}

void FreeTypeFont::Ink(std::u32string_view text, int x, int y, const TRect& area, InkMask& ink) {
  InkGlyphRun(
      text, x, static_cast<long long>(y) + metrics_.ascent, area, ink,
      [this](char32_t code) -> const Glyph& { return GlyphFor(code); },
      [](const Glyph& glyph, int col, int row) {
        return glyph.ink[static_cast<std::size_t>(row) * glyph.width + col] != 0;
      });
}

}  // namespace

FontEngine& PlatformFontEngine() {
  static FreeTypeFonts engine;
  return engine;
}
