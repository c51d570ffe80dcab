#pragma once
// Text for the self-drawn controls: fonts named as the form names them, resolved
// and rendered as crisp one-bit glyphs by the platform's engine (font_engine.h):
// fontconfig and FreeType on Linux, GDI on Windows.
//
// Rendering is monochrome and hinted, so every glyph pixel is either untouched or
// exactly the font colour, and the same text always lights the same pixels.
// Fonts, sizes and glyphs are cached for the life of the process; the engine is
// meant for the one window thread only.

#include <string>
#include <string_view>

#include "window/toolkit/graphics/types.h"

// A font as the window's controls name it: family name, the classic negative
// height (character height in pixels; a positive value means cell height), bold.
struct TFontSpec {
  std::string name = "MS Sans Serif";
  int height = -11;  // 0 means the default, -11
  bool bold = false;
  TColor color = clWindowText;
  friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

struct TextMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;  // ascent + descent: the text cell
  friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

// All zero when no font at all can be loaded; text then draws nothing.
TextMetrics FontMetrics(const TFontSpec& font);

// Advance width of UTF-8 text in pixels; invalid bytes count as U+FFFD.
int TextWidth(const TFontSpec& font, std::string_view utf8);

// Draws text with the top of its text cell at (x, y) (baseline at y + ascent), in
// font.color, only inside clip ∩ target bounds. Glyph pixels take the colour
// exactly (no blending); background pixels are left alone.
void RenderText(PixelView target, const TRect& clip, int x, int y, const TFontSpec& font,
              std::string_view utf8);

// What the family and weight resolve to: the font file fontconfig picks on
// Linux, the face name GDI selects on Windows; empty if none.
std::string ResolveFontFile(const TFontSpec& font);
