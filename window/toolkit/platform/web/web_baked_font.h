#pragma once
// The glyphs the browser build draws text with, baked at build time by the
// native font engine (tools/glyph_baker) into generated source: every font
// the program's window names, with the printable ASCII characters, U+FFFD,
// and the glyph for characters the font lacks.

#include <cstddef>
#include <cstdint>

struct BakedGlyph {
  char32_t code;
  std::int16_t left;   // pen position to the glyph's first column
  std::int16_t top;    // top of the text cell to the glyph's first row
  std::int16_t width;
  std::int16_t rows;
  std::int16_t advance;
  std::uint32_t bits;  // index of its first ink bit in the font's bits, rows packed, MSB first
};

struct BakedFont {
  const char* family;
  int height;  // as the form names it: negative the character height
  bool bold;
  int ascent;
  int descent;
  const char* file;  // the font file the native engine drew from
  const BakedGlyph* glyphs;  // sorted by code
  std::size_t glyphCount;
  const BakedGlyph* missing;  // for characters the font lacks
  const std::uint8_t* bits;
};

extern const BakedFont kBakedFonts[];
extern const std::size_t kBakedFontCount;
