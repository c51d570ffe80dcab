// The text functions of font.h: the rules every engine shares, over the
// engine interface of font_engine.h.
#include "window/toolkit/graphics/font.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "window/toolkit/graphics/font_engine.h"
#include "window/toolkit/graphics/utf8.h"

namespace {

constexpr int kDefaultHeight = -11;

// Gives engines a height that is never 0 and lies within their limit. The sign survives the clamp,
// since it tells character height from cell height: -2000 becomes -512, 2000 becomes 512.
int EngineHeight(int height) {
  if (height == 0) return kDefaultHeight;
  return std::clamp(height, -kMaxFontPixelSize, kMaxFontPixelSize);
}

// The result may be null, which each caller checks, and belongs to the engine, so nobody here
// deletes it.
EngineFont* Open(FontEngine& engine, const TFontSpec& font) {
  return engine.Open(font.name, EngineHeight(font.height), font.bold);
}

}  // namespace

TextMetrics FontMetrics(FontEngine& engine, const TFontSpec& font) {
  const EngineFont* opened = Open(engine, font);
  return opened ? opened->Metrics() : TextMetrics{};
}

int TextWidth(FontEngine& engine, const TFontSpec& font, std::string_view utf8) {
  if (utf8.empty()) return 0;
  EngineFont* opened = Open(engine, font);
  if (!opened) return 0;
  const std::u32string text = DecodeUtf8(utf8);
  // Sized after decoding because Advances wants one element per code point, not per byte: a
  // two-byte letter has one advance.
  std::vector<int> advances(text.size());
  opened->Advances(text, advances);
  // Summed in a wider type so that a very long text stops at INT_MAX instead of overflowing int.
  long long width = 0;
  for (int advance : advances) width += advance;
  return static_cast<int>(std::min<long long>(width, INT_MAX));
}

void RenderText(FontEngine& engine, PixelView target, const TRect& clip, int x, int y,
                const TFontSpec& font, std::string_view utf8) {
  if (target.pixels == nullptr || utf8.empty()) return;
  const TRect area = clip.Intersect(target.Bounds());
  if (area.IsEmpty()) return;
  EngineFont* opened = Open(engine, font);
  if (!opened) return;

  // Kept between calls so that drawing text allocates only when a run needs
  // more room than any before it.
  static InkMask ink;
  // The mask is shared by all calls, so the last run's bounds are dropped before the engine fills
  // it.
  ink.Reset({});
  opened->Ink(DecodeUtf8(utf8), x, y, area, ink);
  // Cutting to area again keeps the writes below inside the target whatever bounds the engine
  // chose.
  const TRect painted = ink.Bounds().Intersect(area);
  const Pixel colour = ToPixel(font.color);
  for (int row = painted.top; row < painted.bottom; ++row) {
    // Element 0 of a mask row is the mask's left edge, not the painted one: with edges at 40 and
    // 43, the first three bytes are skipped.
    const std::uint8_t* bits = ink.Row(row) + (painted.left - ink.Bounds().left);
    Pixel* out = target.Row(row);
    for (int col = painted.left; col < painted.right; ++col) {
      if (bits[col - painted.left] != 0) out[col] = colour;
    }
  }
}

// Uses the same adjusted height as Open, so the answer matches the font that drawing asks for.
std::string ResolveFontFile(FontEngine& engine, const TFontSpec& font) {
  return engine.FontFile(font.name, EngineHeight(font.height), font.bold);
}

TextMetrics FontMetrics(const TFontSpec& font) { return FontMetrics(PlatformFontEngine(), font); }

int TextWidth(const TFontSpec& font, std::string_view utf8) {
  return TextWidth(PlatformFontEngine(), font, utf8);
}

void RenderText(PixelView target, const TRect& clip, int x, int y, const TFontSpec& font,
                std::string_view utf8) {
  RenderText(PlatformFontEngine(), target, clip, x, y, font, utf8);
}

std::string ResolveFontFile(const TFontSpec& font) {
  return ResolveFontFile(PlatformFontEngine(), font);
}
