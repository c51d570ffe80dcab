// The rules the text functions keep whatever the engine: the guards, the
// height an engine is asked for, UTF-8 as the engine sees it, the width's
// ceiling, and clipping with the exact colour. A fake engine stands in for
// FreeType and GDI and records what it is asked.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "tests/toolkit/graphics/font_test_canvas.h"
#include "window/toolkit/graphics/font_engine.h"

namespace {

using font_test::Canvas;
using font_test::kBackground;

// Ascent and descent add up to the height, 8 + 2 = 10, so the cell that Ink fills below is 10 rows
// tall.
constexpr TextMetrics kFakeMetrics{8, 2, 10};

// Every code point advances by its own value modulo 1000, or by `advance`
// when set; the ink of a run is a checkerboard over its whole text cell,
// marked whatever the area, so that clipping is left to the front end.
class FakeFont final : public EngineFont {
 public:
  // Large values set here let a test drive the summed width past INT_MAX with only a few
  // characters.
  std::optional<int> advance;
  // Advances and Ink both overwrite this, so a test that checks the two in turn has to clear it in
  // between.
  std::u32string lastText;
  TRect lastArea;
  int inkCalls = 0;

  TextMetrics Metrics() const override { return kFakeMetrics; }

  // The modulo keeps widths small yet tied to the character: U+20AC is 8364 and advances by 364,
  // so a wrongly decoded character usually shows up as a wrong width.
  void Advances(std::u32string_view text, std::span<int> advances) override {
    lastText = text;
    for (std::size_t i = 0; i < text.size(); ++i)
      advances[i] = advance ? *advance : static_cast<int>(text[i] % 1000);
  }

  void Ink(std::u32string_view text, int x, int y, const TRect&, InkMask& ink) override;
};

class FakeEngine final : public FontEngine {
 public:
  // Open hands out a pointer to this member whatever the family, height or weight, so the font
  // stays owned by the engine and must not be used after it.
  FakeFont font;
  bool hasFont = true;
  // FontFile appends here as well, so a test can count both kinds of request in one list.
  std::vector<int> heights;  // as each Open asked

  EngineFont* Open(const std::string&, int height, bool) override {
    heights.push_back(height);
    return hasFont ? &font : nullptr;
  }
  std::string FontFile(const std::string& family, int height, bool) override {
    heights.push_back(height);
    return hasFont ? family + ".ttf" : "";
  }
};

// The cell is 4 pixels per code point, independent of the advances, so "GO!" covers 12 x 10
// pixels.
void FakeFont::Ink(std::u32string_view text, int x, int y, const TRect& area, InkMask& ink) {
  ++inkCalls;
  lastText = text;
  lastArea = area;
  const TRect cell = TRect::FromSize(x, y, 4 * static_cast<int>(text.size()), kFakeMetrics.height);
  ink.Reset(cell);
  // Rows are addressed by target coordinate but columns from the cell's left edge. Masking with 1
  // also holds for negative sums: row -3, column -4 gives -7, which is odd and therefore marked.
  for (int row = cell.top; row < cell.bottom; ++row)
    for (int col = cell.left; col < cell.right; ++col) ink.Row(row)[col - cell.left] = (row + col) & 1;
}

const TFontSpec kFont{"Fake", -13, false, RGBColor(0x12, 0x34, 0x56)};

// The ink counter matters most here: in the null-target case the canvas is never passed on, so its
// zero ink count alone would prove nothing.
TEST(FontFrontEnd, GuardsDrawNothingAndDoNotAskForInk) {
  struct Case {
    const char* what;
    bool nullTarget;
    TRect clip;
    std::string text;
    bool hasFont;
  };
  // The empty clip has left equal to right, and the clip beside the target starts at column 30,
  // the exclusive right edge of a 30-wide canvas, so both leave no visible pixel.
  const Case cases[] = {
      {"a size but no pixels", true, {0, 0, 30, 20}, "GO", true},
      {"empty text", false, {0, 0, 30, 20}, "", true},
      {"empty clip", false, {5, 5, 5, 15}, "GO", true},
      {"clip beside the target", false, {30, 0, 60, 20}, "GO", true},
      {"no font", false, {0, 0, 30, 20}, "GO", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeEngine engine;
    engine.hasFont = c.hasFont;
    Canvas canvas(30, 20);
    // The null view still claims 30 x 20 pixels, so checking for an empty size would not be enough
    // to stop the drawing.
    const PixelView target = c.nullTarget ? PixelView{nullptr, 30, 20, 30} : canvas.View();
    RenderText(engine, target, c.clip, 2, 2, kFont, c.text);
    EXPECT_EQ(engine.font.inkCalls, 0);
    EXPECT_EQ(canvas.InkCount(), 0);
  }
  FakeEngine none;
  none.hasFont = false;
  EXPECT_EQ(FontMetrics(none, kFont), TextMetrics{});
  EXPECT_EQ(TextWidth(none, kFont, "GO"), 0);
  EXPECT_EQ(ResolveFontFile(none, kFont), "");
  FakeEngine some;
  EXPECT_EQ(TextWidth(some, kFont, ""), 0);
  EXPECT_EQ(FontMetrics(some, kFont), kFakeMetrics);
}

TEST(FontFrontEnd, EngineIsAskedForTheDefaultOrClampedHeight) {
  struct Case {
    int height;
    int asked;
  };
  // Zero becomes -11; other heights keep their sign and are limited to 512 either way. INT_MIN is
  // included because negating it overflows an int.
  const Case cases[] = {{0, -11},         {-13, -13},      {13, 13},         {-512, -512},
                        {513, 512},       {-513, -512},    {INT_MAX, 512},   {INT_MIN, -512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    TFontSpec font = kFont;
    font.height = c.height;
    FakeEngine engine;
    Canvas canvas(30, 20);
    FontMetrics(engine, font);
    TextWidth(engine, font, "A");
    RenderText(engine, canvas.View(), canvas.Bounds(), 0, 0, font, "A");
    ResolveFontFile(engine, font);
    // One entry per call above, in a fresh engine: each of the four functions must ask exactly
    // once and with the same height. The text and the clip are not empty, so no guard cuts
    // RenderText short.
    EXPECT_EQ(engine.heights, std::vector<int>(4, c.asked));
  }
}

TEST(FontFrontEnd, EngineSeesOneReplacementPerIllFormedPart) {
  struct Case {
    const char* what;
    std::string utf8;
    std::u32string expected;
  };
  // A truncated but so far valid prefix such as E2 82 collapses into one replacement, while in C0
  // AF or F4 90 80 80 no byte can begin a valid sequence with its successor, so each is replaced
  // separately.
  const Case cases[] = {
      {"ASCII", "GO 1", U"GO 1"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
      {"lone continuation byte", "A\x80Z", U"A\uFFFDZ"},
      {"sequence cut short, then ASCII", "\xE2\x82Z", U"\uFFFDZ"},
      {"sequence cut at the end", "A\xF0\x9F\x98", U"A\uFFFD"},
      {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeEngine engine;
    TextWidth(engine, kFont, c.utf8);
    EXPECT_EQ(engine.font.lastText, c.expected);
    Canvas canvas(60, 20);
    // Without this, the text left by TextWidth would satisfy the second check even if RenderText
    // never reached the engine.
    engine.font.lastText.clear();
    RenderText(engine, canvas.View(), canvas.Bounds(), 0, 0, kFont, c.utf8);
    EXPECT_EQ(engine.font.lastText, c.expected);
  }
}

TEST(FontFrontEnd, WidthIsTheSumOfAdvancesUpToIntMax) {
  FakeEngine engine;
  EXPECT_EQ(TextWidth(engine, kFont, "\x01\x02\x03"), 6);
  EXPECT_EQ(TextWidth(engine, kFont, "\xE2\x82\xAC"), 0x20AC % 1000);
  // With a 32-bit int this is 2^30: two advances make 2^31, one past INT_MAX, and four make 2^32,
  // which a wrapping 32-bit sum would turn into 0.
  engine.font.advance = INT_MAX / 2 + 1;
  EXPECT_EQ(TextWidth(engine, kFont, "AB"), INT_MAX);
  EXPECT_EQ(TextWidth(engine, kFont, "ABCD"), INT_MAX);
}

// The engine gets clip ∩ target as its area; whatever ink it returns, only
// the pixels inside that area change, and they take the colour exactly.
TEST(FontFrontEnd, InkIsCutToClipAndTargetInTheFontColour) {
  struct Case {
    const char* what;
    TRect clip;
    int x, y;
  };
  const Case cases[] = {
      {"all inside", {0, 0, 40, 24}, 4, 4},
      {"clip through the text", {6, 5, 11, 9}, 4, 4},
      {"hanging off the top left", {-10, -10, 40, 24}, -5, -3},
      {"hanging off the bottom right", {0, 0, 100, 100}, 30, 18},
      {"clip partly outside the target", {20, -5, 60, 10}, 16, 2},
  };
  const Pixel colour = ToPixel(kFont.color);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeEngine engine;
    Canvas canvas(40, 24);
    RenderText(engine, canvas.View(), c.clip, c.x, c.y, kFont, "GO!");
    const TRect visible = c.clip.Intersect(canvas.Bounds());
    // For the last case, clip {20, -5, 60, 10} on the 40 x 24 canvas must arrive as {20, 0, 40,
    // 10}.
    EXPECT_EQ(engine.font.lastArea, visible);
    // Three code points at 4 pixels each give the 12, which must stay in step with FakeFont::Ink.
    const TRect cell = TRect::FromSize(c.x, c.y, 12, kFakeMetrics.height);
    int painted = 0;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool ink = visible.Contains(x, y) && cell.Contains(x, y) && (x + y) % 2 == 1;
        ASSERT_EQ(canvas.At(x, y), ink ? colour : kBackground) << x << "," << y;
        painted += ink;
      }
    }
    // Keeps the comparison from passing on a blank canvas; the clip through the text, for example,
    // leaves 5 x 4 pixels, of which 10 are painted.
    EXPECT_GT(painted, 0);
    EXPECT_TRUE(canvas.PaddingUntouched());
  }
}

}  // namespace
