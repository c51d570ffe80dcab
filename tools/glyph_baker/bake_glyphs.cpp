// orvandel_glyph_baker OUT.cpp: writes the glyphs of every font the window's
// form description names, drawn by this build's font engine, as the source
// of the browser build's font table (web_baked_font.h). Each glyph is taken
// through the engine's own interface, one character at a time: its advance,
// and its ink with its place relative to the pen and the text cell's top, so
// the browser places it exactly as the engine does.
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "window/Unit1.h"
#include "window/toolkit/graphics/font_engine.h"

namespace {

struct FontKey {
  std::string family;
  int height;
  bool bold;
  auto operator<=>(const FontKey&) const = default;
};

struct Glyph {
  char32_t code;
  int left, top, width, rows, advance;
  std::size_t bits;
};

// Characters the program's captions and numbers are made of, and U+FFFD, in
// which undecodable text is drawn.
std::vector<char32_t> BakedCharacters() {
  std::vector<char32_t> codes;
  for (char32_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
  codes.push_back(0xFFFD);
  return codes;
}

// U+FFFF is no character: every engine draws its glyph for a missing one.
constexpr char32_t kMissing = 0xFFFF;

// Where a glyph is drawn from: far enough from the area's edges that no
// glyph of these sizes is cut.
constexpr int kOrigin = 1000;

Glyph Bake(EngineFont& font, char32_t code, std::vector<bool>& bits) {
  const std::u32string text(1, code);
  int advance = 0;
  font.Advances(text, std::span<int>(&advance, 1));
  InkMask ink;
  font.Ink(text, kOrigin, kOrigin, {0, 0, 2 * kOrigin, 2 * kOrigin}, ink);
  const TRect b = ink.Bounds();
  Glyph g{code, b.left - kOrigin, b.top - kOrigin, b.Width(), b.Height(), advance, bits.size()};
  if (b.IsEmpty()) g.left = g.top = g.width = g.rows = 0;
  for (int y = b.top; y < b.bottom; ++y)
    for (int x = b.left; x < b.right; ++x) bits.push_back(ink.Row(y)[x - b.left] != 0);
  return g;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvandel_glyph_baker OUT.cpp\n");
    return 2;
  }
  const FormDescription& form = TForm1::Description();
  std::set<FontKey> keys{{form.font.name, form.font.height, form.font.bold}};
  for (const ControlDescription& c : form.controls)
    if (c.ownFont) keys.insert({c.font.name, c.font.height, c.font.bold});

  std::string out =
      "// Made by orvandel_glyph_baker from the native font engine's glyphs; do not edit.\n"
      "#include \"window/toolkit/platform/web/web_baked_font.h\"\n\n";
  std::string table = "extern const BakedFont kBakedFonts[] = {\n";
  FontEngine& engine = PlatformFontEngine();
  int index = 0;
  for (const FontKey& key : keys) {
    const int height = key.height == 0 ? -11 : key.height;
    EngineFont* font = engine.Open(key.family, height, key.bold);
    if (!font) {
      std::fprintf(stderr, "orvandel_glyph_baker: no font for the family \"%s\"\n", key.family.c_str());
      return 1;
    }
    std::vector<bool> bits;
    std::vector<Glyph> glyphs;
    for (char32_t c : BakedCharacters()) glyphs.push_back(Bake(*font, c, bits));
    const Glyph missing = Bake(*font, kMissing, bits);
    const std::string n = std::to_string(index++);
    out += "static const BakedGlyph kGlyphs" + n + "[] = {\n";
    for (const Glyph& g : glyphs) {
      char line[160];
      std::snprintf(line, sizeof line, "  {0x%X, %d, %d, %d, %d, %d, %zu},\n", static_cast<unsigned>(g.code),
                    g.left, g.top, g.width, g.rows, g.advance, g.bits);
      out += line;
    }
    char line[160];
    std::snprintf(line, sizeof line, "};\nstatic const BakedGlyph kMissing%s = {0x%X, %d, %d, %d, %d, %d, %zu};\n",
                  n.c_str(), static_cast<unsigned>(missing.code), missing.left, missing.top, missing.width,
                  missing.rows, missing.advance, missing.bits);
    out += line;
    out += "static const std::uint8_t kBits" + n + "[] = {";
    for (std::size_t i = 0; i < bits.size(); i += 8) {
      unsigned byte = 0;
      for (std::size_t k = 0; k < 8; ++k) byte |= (i + k < bits.size() && bits[i + k]) ? 0x80u >> k : 0;
      out += (i % 128 == 0 ? "\n  " : " ") + std::to_string(byte) + ",";
    }
    out += "\n  0};\n\n";
    const TextMetrics m = font->Metrics();
    table += "  {" + Quoted(key.family) + ", " + std::to_string(height) + ", " + (key.bold ? "true" : "false") +
             ", " + std::to_string(m.ascent) + ", " + std::to_string(m.descent) + ", " +
             Quoted(engine.FontFile(key.family, height, key.bold)) + ", kGlyphs" + n + ", " +
             std::to_string(glyphs.size()) + ", &kMissing" + n + ", kBits" + n + "},\n";
  }
  table += "};\nextern const std::size_t kBakedFontCount = " + std::to_string(keys.size()) + ";\n";
  out += table;

  FILE* f = std::fopen(argv[1], "w");
  if (!f || std::fputs(out.c_str(), f) < 0 || std::fclose(f) != 0) {
    std::fprintf(stderr, "orvandel_glyph_baker: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
