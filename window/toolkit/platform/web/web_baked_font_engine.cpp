// The font engine in a browser (graphics/font_engine.h): the glyphs baked at
// build time (web_baked_font.h), placed as the native engine places them, so
// that text is the same to the pixel as on Linux. A font the window does not
// name has no glyphs here, and its text draws nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "window/toolkit/graphics/font_engine.h"
#include "window/toolkit/graphics/glyph_run_ink.h"
#include "window/toolkit/platform/web/web_baked_font.h"

namespace {

// Wraps one baked table entry: every query first turns a character into a glyph through GlyphFor,
// so measured advances and drawn ink come from the same glyph.
class BakedEngineFont final : public EngineFont {
 public:
  explicit BakedEngineFont(const BakedFont& font) : font_(font) {}

  TextMetrics Metrics() const override {
    return {font_.ascent, font_.descent, font_.ascent + font_.descent};
  }

  void Advances(std::u32string_view text, std::span<int> advances) override {
    // The caller's span must hold at least text.size() entries, as nothing here checks it.
    for (std::size_t i = 0; i < text.size(); ++i) advances[i] = GlyphFor(text[i]).advance;
  }

  void Ink(std::u32string_view text, int x, int y, const TRect& area, InkMask& ink) override {
    InkGlyphRun(
        text, x, y, area, ink, [this](char32_t code) -> const BakedGlyph& { return GlyphFor(code); },
        [this](const BakedGlyph& glyph, int col, int row) {
          // Rows follow each other with no padding to a byte: with bits 100 and width 5, row 2,
          // column 3 is bit 113, which is byte 14, mask 0x40.
          const std::uint32_t bit = glyph.bits + static_cast<std::uint32_t>(row * glyph.width) +
                                    static_cast<std::uint32_t>(col);
          return (font_.bits[bit >> 3] & (0x80 >> (bit & 7))) != 0;
        });
  }

 private:
  const BakedGlyph& GlyphFor(char32_t code) const {
    const BakedGlyph* end = font_.glyphs + font_.glyphCount;
    const BakedGlyph* g = std::lower_bound(
        font_.glyphs, end, code, [](const BakedGlyph& a, char32_t c) { return a.code < c; });
    // The search stops at the first code not below the wanted one, which may be a larger code or
    // the end, so both are tested before falling back to the missing glyph.
    return g != end && g->code == code ? *g : *font_.missing;
  }

  const BakedFont& font_;
};

class BakedFontEngine final : public FontEngine {
 public:
  BakedFontEngine() {
    // Keeps the table's order, because Open uses a font's index in kBakedFonts as its index in
    // fonts_.
    for (std::size_t i = 0; i < kBakedFontCount; ++i) fonts_.emplace_back(kBakedFonts[i]);
  }

  EngineFont* Open(const std::string& family, int height, bool bold) override {
    const BakedFont* font = Find(family, height, bold);
    return font ? &fonts_[static_cast<std::size_t>(font - kBakedFonts)] : nullptr;
  }

  std::string FontFile(const std::string& family, int height, bool bold) override {
    const BakedFont* font = Find(family, height, bold);
    return font ? font->file : "";
  }

 private:
  static const BakedFont* Find(const std::string& family, int height, bool bold) {
    for (std::size_t i = 0; i < kBakedFontCount; ++i) {
      const BakedFont& f = kBakedFonts[i];
      // Only an exact match counts, sign of the height included: -12 does not find 12.
      if (f.family == family && f.height == height && f.bold == bold) return &f;
    }
    return nullptr;
  }

  // Filled only in the constructor, so the pointers Open returns stay valid as long as the engine.
  std::vector<BakedEngineFont> fonts_;
};

}  // namespace

FontEngine& PlatformFontEngine() {
  static BakedFontEngine engine;
  return engine;
}
