// The font engine behind font_engine.h, whatever the platform draws text
// with: these run against FreeType on Linux and against GDI under Wine.
#include "window/toolkit/graphics/font.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/toolkit/graphics/font_test_canvas.h"

namespace {

using namespace font_test;

TEST(TextMetricsTest, CellGrowsWithCharacterHeight) {
  for (const char* family : {"Arial", "MS Sans Serif"}) {
    SCOPED_TRACE(family);
    TextMetrics previous;
    for (int height = -6; height >= -60; --height) {
      const TextMetrics m = FontMetrics({family, height});
      EXPECT_EQ(m.height, m.ascent + m.descent) << height;
      EXPECT_GT(m.ascent, 0) << height;
      EXPECT_GE(m.ascent, previous.ascent) << height;
      EXPECT_GE(m.descent, previous.descent) << height;
      EXPECT_GE(m.height, -height) << height;
      // From the window's smallest size up, the cell adds room above and below the em; GDI's
      // smallest fonts have none.
      if (height <= -11) {
        EXPECT_GT(m.height, -height) << height;
      }
      previous = m;
    }
  }
}

TEST(TextMetricsTest, PositiveHeightIsTheCellHeight) {
  int previous = 0;
  for (int cell = 8; cell <= 60; ++cell) {
    const int height = FontMetrics({"Arial", cell}).height;
    // Between two reachable cells the smaller wins, so text never outgrows its box.
    EXPECT_LE(height, cell) << cell;
    EXPECT_GE(height, cell - 1) << cell;
    EXPECT_GE(height, previous) << cell;
    previous = height;
  }
  // A cell height taken from a character height gives back the same font.
  for (int character_height : {-11, -13, -16, -19}) {
    const TextMetrics by_character = FontMetrics({"Arial", character_height});
    EXPECT_EQ(FontMetrics({"Arial", by_character.height}), by_character) << character_height;
  }
}

TEST(TextMetricsTest, ZeroHeightMeansTheDefault) {
  const TFontSpec zero{"Arial", 0};
  const TFontSpec standard{"Arial", -11};
  EXPECT_EQ(FontMetrics(zero), FontMetrics(standard));
  EXPECT_EQ(TextWidth(zero, "GO"), TextWidth(standard, "GO"));
  EXPECT_EQ(Rendered(zero, "GO"), Rendered(standard, "GO"));
}

TEST(TextMetricsTest, ExtremeHeightsStayUsable) {
  const TextMetrics go = FontMetrics(kGoFont);
  for (int height : {INT_MIN, -100000, 100000, INT_MAX, 1, -1}) {
    SCOPED_TRACE(height);
    const TFontSpec font{"Arial", height, true};
    const TextMetrics m = FontMetrics(font);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GT(m.height, 0);
    if (std::abs(static_cast<long long>(height)) > 1000) {
      EXPECT_GT(m.height, go.height);
    }
    EXPECT_GE(TextWidth(font, "GO"), 0);
    Canvas canvas(16, 16);
    canvas.Draw(-3, -5, font, "GO");  // the sanitizers catch any stray write
    EXPECT_TRUE(canvas.PaddingUntouched());
  }
}

TEST(TextWidthTest, EmptyTextHasNoWidthAndDrawsNothing) {
  EXPECT_EQ(TextWidth(kGoFont, ""), 0);
  EXPECT_EQ(Rendered(kGoFont, "").InkCount(), 0);
  // A space advances the pen without ink.
  EXPECT_GT(TextWidth(kGoFont, " "), 0);
  EXPECT_EQ(Rendered(kGoFont, " ").InkCount(), 0);
}

// Arial's G and O advance equally in both weights, so "GO" only gains ink;
// "reset" gains width as well.
TEST(TextWidthTest, BoldIsHeavierAndWider) {
  TFontSpec regular = kGoFont;
  regular.bold = false;
  EXPECT_GT(Rendered(kGoFont, "GO").InkCount(), Rendered(regular, "GO").InkCount());
  EXPECT_GE(TextWidth(kGoFont, "GO"), TextWidth(regular, "GO"));
  EXPECT_GT(TextWidth(kGoFont, "reset"), TextWidth(regular, "reset"));
}

// Labels centre their captions with TextWidth, so drawing must advance the pen
// by exactly the measured widths and keep the ink inside them.
TEST(TextWidthTest, DrawingAdvancesByTheMeasuredWidth) {
  const TFontSpec fonts[] = {kGoFont, kLabelFont, TFontSpec{}};
  for (const TFontSpec& font : fonts) {
    for (std::string text : {"GO", "diam. ratio", "1 : 3", "rotations", "proctime %", "reset"}) {
      SCOPED_TRACE(font.name + " " + std::to_string(font.height) + ": " + text);
      Canvas whole(160, 40);
      whole.Draw(4, 4, font, text);
      Canvas piecewise(160, 40);
      int x = 4;
      for (char c : text) {
        piecewise.Draw(x, 4, font, std::string(1, c));
        x += TextWidth(font, std::string(1, c));
      }
      EXPECT_EQ(whole, piecewise);
      EXPECT_EQ(x - 4, TextWidth(font, text));
      const TRect ink = whole.InkBounds();
      EXPECT_GE(ink.left, 4);
      EXPECT_LE(ink.right, 4 + TextWidth(font, text));
    }
  }
}

TEST(DrawTextTest, GlyphPixelsTakeTheColourExactly) {
  const TFontSpec font{"Arial", -13, false, RGBColor(0x12, 0x34, 0x56)};
  const Canvas canvas = Rendered(font, "proctime %");
  EXPECT_GT(canvas.InkCount(), 20);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      const Pixel p = canvas.At(x, y);
      ASSERT_TRUE(p == kBackground || p == 0x123456u) << x << "," << y << ": " << std::hex << p;
    }
  }
  EXPECT_TRUE(canvas.PaddingUntouched());
}

// The text cell: nothing above y, nothing below y + height, and letters
// without descenders sit on the baseline at y + ascent.
TEST(DrawTextTest, InkStaysInTheTextCell) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.:%";
  const TFontSpec fonts[] = {kGoFont, kLabelFont, TFontSpec{}, TFontSpec{"Arial", 20}};
  for (const TFontSpec& font : fonts) {
    SCOPED_TRACE(font.name + " " + std::to_string(font.height));
    const TextMetrics m = FontMetrics(font);
    const int top = 10;
    Canvas canvas(800, 60);
    canvas.Draw(0, top, font, letters);
    const TRect ink = canvas.InkBounds();
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + m.height);

    Canvas capital(40, 60);
    capital.Draw(2, top, font, "H");
    EXPECT_EQ(capital.InkBounds().bottom, top + m.ascent);
    Canvas descender(40, 60);
    descender.Draw(2, top, font, "p");
    EXPECT_GT(descender.InkBounds().bottom, top + m.ascent);
  }
}

// Clipping must cut the unclipped picture, never move or redraw it: inside the
// visible area every pixel matches the unclipped text, outside nothing changes.
TEST(DrawTextTest, ClippedTextIsTheUnclippedTextCut) {
  struct Case {
    const char* what;
    TRect clip;
  };
  const Case cases[] = {
      {"whole target", {0, 0, 60, 30}},
      {"through the middle of a glyph", {0, 0, 14, 30}},
      {"a single column", {13, 0, 14, 30}},
      {"top half of the cell", {0, 0, 60, 14}},
      {"bottom half of the cell", {0, 14, 60, 30}},
      {"reaching past every edge", {-20, -20, 200, 200}},
      {"partly off the top left", {-5, -5, 20, 12}},
      {"wholly outside the target", {70, 0, 90, 30}},
      {"wholly above the target", {0, -30, 60, -1}},
      {"inverted", {30, 20, 10, 5}},
  };
  const Canvas unclipped = Rendered(kGoFont, "GO", 60, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas(60, 30);
    RenderText(canvas.View(), c.clip, 4, 4, kGoFont, "GO");
    const TRect visible = c.clip.Intersect(canvas.Bounds());
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 60; ++x) {
        const Pixel expected = visible.Contains(x, y) ? unclipped.At(x, y) : kBackground;
        ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
      }
    }
    EXPECT_TRUE(canvas.PaddingUntouched());
  }
}

// Text hanging over the target's edges shows the same pixels it would on a
// larger target.
TEST(DrawTextTest, TextPartlyOffTheTargetShowsItsVisiblePart) {
  const TFontSpec font = kGoFont;
  const int width = 20;
  const int height = 12;
  Canvas large(100, 80);
  large.Draw(40, 30, font, "GO");
  struct Case {
    const char* what;
    int window_left;  // where the small target sits inside the large one
    int window_top;
  };
  // The ink of "GO" covers about [41, 69) x [35, 48) of the large target.
  const Case cases[] = {{"cut at left and top", 50, 40},
                        {"cut at right and bottom", 32, 26},
                        {"cut at left and bottom", 50, 28},
                        {"only the middle", 48, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas small(width, height);
    small.Draw(40 - c.window_left, 30 - c.window_top, font, "GO");
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(small.At(x, y), large.At(c.window_left + x, c.window_top + y)) << x << "," << y;
      }
    }
    EXPECT_GT(small.InkCount(), 0);
    EXPECT_TRUE(small.PaddingUntouched());
  }
}

TEST(DrawTextTest, FarAwayOriginsAndEmptyTargetsDrawNothing) {
  const TPoint origins[] = {{INT_MAX - 2, 0}, {INT_MIN + 1, INT_MIN + 1}, {0, INT_MAX}, {-200, 5}};
  for (const TPoint& origin : origins) {
    Canvas canvas(30, 30);
    canvas.Draw(origin.x, origin.y, kGoFont, "GO GO");
    EXPECT_EQ(canvas.InkCount(), 0) << origin.x << "," << origin.y;
  }
  RenderText(PixelView{}, TRect{0, 0, 10, 10}, 0, 0, kGoFont, "GO");
  Pixel one = kBackground;
  RenderText(PixelView{&one, 0, 0, 0}, TRect{0, 0, 10, 10}, 0, 0, kGoFont, "GO");
  EXPECT_EQ(one, kBackground);
}

// Cached glyphs belong to one face, size and weight: drawing other fonts in
// between must not change what a font draws.
TEST(GlyphCacheTest, EachFontKeepsItsOwnGlyphs) {
  TFontSpec regular = kGoFont;
  regular.bold = false;
  const Canvas bold_first = Rendered(kGoFont, "GO");
  const Canvas regular_first = Rendered(regular, "GO");
  EXPECT_NE(bold_first, regular_first);
  EXPECT_EQ(Rendered(kGoFont, "GO"), bold_first);
  EXPECT_EQ(Rendered(regular, "GO"), regular_first);

  // The capital's height follows the size asked for, whatever was drawn before.
  for (int height : {-19, -13, -40, -13, -19}) {
    const int ink_height = Rendered({"Arial", height}, "H", 60, 60).InkBounds().Height();
    EXPECT_GE(ink_height, std::lround(-0.6 * height)) << height;
    EXPECT_LE(ink_height, std::lround(-0.8 * height)) << height;
  }
}

// Ill-formed UTF-8 shows one replacement character per maximal ill-formed
// subpart.
TEST(Utf8Test, IllFormedBytesBecomeReplacementCharacters) {
  const std::string r = kReplacement;
  struct Case {
    const char* what;
    std::string input;
    std::string same_as;
  };
  const Case cases[] = {
      {"lone continuation byte", "A\x80Z", "A" + r + "Z"},
      {"byte never used in UTF-8", "\xFF", r},
      {"two-byte sequence cut at the end", "A\xC3", "A" + r},
      {"three-byte sequence cut short", "A\xE2\x82Z", "A" + r + "Z"},
      {"four-byte sequence cut short", "\xF0\x9F\x98Z", r + "Z"},
      {"overlong two-byte", "\xC0\xAF", r + r},
      {"overlong three-byte", "\xE0\x80\xAF", r + r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextWidth(kLabelFont, c.input), TextWidth(kLabelFont, c.same_as));
    EXPECT_EQ(Rendered(kLabelFont, c.input), Rendered(kLabelFont, c.same_as));
  }
}

TEST(Utf8Test, MultiByteCharactersDrawTheirOwnGlyphs) {
  const Canvas missing = Rendered(kLabelFont, kReplacement);
  const Canvas e_acute = Rendered(kLabelFont, "\xC3\xA9");
  const Canvas euro = Rendered(kLabelFont, "\xE2\x82\xAC");
  EXPECT_NE(e_acute, missing);
  EXPECT_NE(euro, missing);
  EXPECT_EQ(TextWidth(kLabelFont, "\xC3\xA9"), TextWidth(kLabelFont, "e"));
  EXPECT_GT(e_acute.InkCount(), Rendered(kLabelFont, "e").InkCount());
}

}  // namespace
