// The fontconfig + FreeType engine: which files the families resolve to, the
// metrics of those files, synthetic bold and a system without fonts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "toolkit/font_test_canvas.h"
#include "window/toolkit/font_engine.h"

namespace {

using namespace font_test;

TEST(FontResolution, ArialResolvesToLiberationSans) {
  EXPECT_EQ(std::filesystem::path(ResolveFontFile({"Arial", -13, false})).filename(),
            "LiberationSans-Regular.ttf");
  EXPECT_EQ(std::filesystem::path(ResolveFontFile({"Arial", -13, true})).filename(),
            "LiberationSans-Bold.ttf");
}

TEST(FontResolution, OtherFamiliesFallBackToAnInstalledFontThatDraws) {
  for (const char* family : {"MS Sans Serif", "No Such Family 7731", ""}) {
    SCOPED_TRACE(family);
    const TFontSpec font{family, -11};
    EXPECT_TRUE(std::filesystem::exists(ResolveFontFile(font)));
    EXPECT_GT(Rendered(font, "Ag").InkCount(), 0);
  }
}

TEST(TextMetricsTest, ArialCellIsLiberationDesignMetricsRoundedOutwards) {
  // Liberation Sans, like Arial, has ascent 1854 and descent 434 of 2048 units.
  struct Case {
    int height;
    TextMetrics expected;
  };
  for (const Case& c : {Case{-13, {12, 3, 15}}, Case{-19, {18, 5, 23}}, Case{-40, {37, 9, 46}}}) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(GetTextMetrics({"Arial", c.height}), c.expected);
  }
}

// A family without a bold face is emboldened; its regular glyphs must stay apart.
TEST(GlyphCacheTest, SyntheticBoldKeepsRegularGlyphsIntact) {
  const TFontSpec regular{"Noto Mono", -19};
  TFontSpec bold = regular;
  bold.bold = true;
  if (ResolveFontFile(regular).find("NotoMono") == std::string::npos ||
      ResolveFontFile(bold) != ResolveFontFile(regular)) {
    GTEST_SKIP() << "needs Noto Mono installed with a regular face only";
  }
  const Canvas regular_first = Rendered(regular, "GO");
  const Canvas emboldened = Rendered(bold, "GO");
  EXPECT_GT(emboldened.InkCount(), regular_first.InkCount());
  EXPECT_GE(TextWidth(bold, "GO"), TextWidth(regular, "GO"));
  EXPECT_EQ(Rendered(regular, "GO"), regular_first);
}

// With no fonts at all the engine measures zero and draws nothing. Runs in a
// fresh process so that fontconfig starts from an empty configuration.
TEST(NoFontsDeathTest, MeasuresZeroAndDrawsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string config = testing::TempDir() + "font_engine_no_fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        Canvas canvas(40, 40);
        canvas.Draw(2, 2, kGoFont, "GO");
        const bool nothing = ResolveFontFile(kGoFont).empty() &&
                             GetTextMetrics(kGoFont) == TextMetrics{} &&
                             TextWidth(kGoFont, "GO") == 0 && canvas.InkCount() == 0;
        std::exit(nothing ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// FreeType draws from the one face the family resolved to: a character that
// face lacks is its missing-glyph box, as U+FFFD is in Arial. (GDI links
// other fonts in for such characters.)
TEST(Utf8Test, ValidCharacterMissingFromTheFaceDrawsTheMissingGlyph) {
  const std::string input = "A\xF0\x9F\x98\x80Z";  // U+1F600
  const std::string missing = "A" + kReplacement + "Z";
  EXPECT_EQ(TextWidth(kLabelFont, input), TextWidth(kLabelFont, missing));
  EXPECT_EQ(Rendered(kLabelFont, input), Rendered(kLabelFont, missing));
}

}  // namespace
