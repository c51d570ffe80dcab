#pragma once
// What a platform's font engine gives the text functions of font.h: fonts
// opened by family, height and weight, the advances of their glyphs and the
// ink of a run of them. The rules every engine shares live in font.cpp: the
// guards, the default height and its clamp, UTF-8, clipping and the colour.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "window/toolkit/graphics/font.h"
#include "window/toolkit/graphics/types.h"

// Heights beyond this many pixels are clamped: a wild value must not ask an
// engine for glyph bitmaps of gigabytes.
inline constexpr int kMaxFontPixelSize = 512;

// The glyph pixels of a run of text over a rectangle of the target: one byte
// a pixel, 1 where a glyph has ink.
class InkMask {
 public:
  // No ink, over bounds; an empty rectangle holds nothing.
  void Reset(const TRect& bounds) {
    bounds_ = bounds.IsEmpty() ? TRect{} : bounds;
    ink_.assign(static_cast<std::size_t>(bounds_.Width()) * bounds_.Height(), 0);
  }
  const TRect& Bounds() const { return bounds_; }
  // Row y of the bounds, y in target coordinates; element 0 is the pixel at
  // bounds.left.
  std::uint8_t* Row(int y) {
    return ink_.data() + static_cast<std::size_t>(y - bounds_.top) * bounds_.Width();
  }
  const std::uint8_t* Row(int y) const {
    return ink_.data() + static_cast<std::size_t>(y - bounds_.top) * bounds_.Width();
  }

 private:
  TRect bounds_;
  std::vector<std::uint8_t> ink_;
};

// One family at one height and weight, as an engine has opened it.
class EngineFont {
 public:
  virtual ~EngineFont() = default;
  virtual TextMetrics Metrics() const = 0;
  // The pen's advance over each code point of text, in whole pixels;
  // advances has one element per code point.
  virtual void Advances(std::u32string_view text, std::span<int> advances) = 0;
  // Resets ink to a rectangle inside area and marks in it the glyph pixels of
  // text set with the top of its text cell at (x, y). area is not empty.
  virtual void Ink(std::u32string_view text, int x, int y, const TRect& area, InkMask& ink) = 0;
};

class FontEngine {
 public:
  virtual ~FontEngine() = default;
  // The font for a family, weight and height; height is never 0 and lies
  // within ±kMaxFontPixelSize: negative the character height, positive the
  // text cell's. Null when the engine has none. Fonts live as long as the
  // engine.
  virtual EngineFont* Open(const std::string& family, int height, bool bold) = 0;
  // What ResolveFontFile reports for the family, weight and height.
  virtual std::string FontFile(const std::string& family, int height, bool bold) = 0;
};

// The engine of the platform this build is for.
FontEngine& PlatformFontEngine();

// The functions of font.h over a given engine.
TextMetrics FontMetrics(FontEngine& engine, const TFontSpec& font);
int TextWidth(FontEngine& engine, const TFontSpec& font, std::string_view utf8);
void RenderText(FontEngine& engine, PixelView target, const TRect& clip, int x, int y,
                const TFontSpec& font, std::string_view utf8);
std::string ResolveFontFile(FontEngine& engine, const TFontSpec& font);
