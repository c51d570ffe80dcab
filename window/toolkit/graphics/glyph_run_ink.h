#pragma once
// The ink of a run of text as the font engines make it from the glyphs they
// hold: each glyph set at the pen, which its advance moves on, its pixels cut
// to the area, and the mask's bounds the union of what shows of them.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "window/toolkit/graphics/font_engine.h"

// Resets ink and marks in it the glyphs of text, the first with its pen at x
// and its line (the row its glyphs' tops count from) at y. glyph_for(code)
// gives a glyph with the integer members left (pen to its first column), top
// (line down to its first row), width, rows and advance; has_ink(glyph,
// column, row) whether a pixel of its box has ink.
template <class GlyphFor, class HasInk>
void InkGlyphRun(std::u32string_view text, long long x, long long y, const TRect& area,
                 InkMask& ink, GlyphFor glyph_for, HasInk has_ink) {
  using Glyph = std::remove_cvref_t<decltype(glyph_for(char32_t{}))>;
  // Each glyph's pixels, top left at (left, top), cut to the area.
  struct Placed {
    const Glyph* glyph;
    long long left;
    long long top;
    TRect visible;
  };
  std::vector<Placed> placed;
  placed.reserve(text.size());
  TRect bounds;
  long long pen = x;
  for (char32_t code : text) {
    const Glyph& glyph = glyph_for(code);
    const long long left = pen + glyph.left;
    const long long top = y + glyph.top;
    const long long x0 = std::max<long long>(left, area.left);
    const long long x1 = std::min<long long>(left + glyph.width, area.right);
    const long long y0 = std::max<long long>(top, area.top);
    const long long y1 = std::min<long long>(top + glyph.rows, area.bottom);
    if (x0 < x1 && y0 < y1) {
      const TRect visible{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                          static_cast<int>(y1)};
      placed.push_back({&glyph, left, top, visible});
      bounds = bounds.Union(visible);
    }
    pen += glyph.advance;
  }
  ink.Reset(bounds);
  for (const Placed& p : placed) {
    for (int row = p.visible.top; row < p.visible.bottom; ++row) {
      std::uint8_t* out = ink.Row(row);
      const int glyph_row = static_cast<int>(row - p.top);
      for (int col = p.visible.left; col < p.visible.right; ++col) {
        if (has_ink(*p.glyph, static_cast<int>(col - p.left), glyph_row)) out[col - bounds.left] = 1;
      }
    }
  }
}
