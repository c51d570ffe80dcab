// The fontconfig + FreeType engine: which files the families resolve to, the
// metrics of those files, synthetic bold and a system without fonts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/toolkit/graphics/font_test_canvas.h"
#include "window/toolkit/graphics/font.h"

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
    EXPECT_EQ(FontMetrics({"Arial", c.height}), c.expected);
  }
}

// Where an installed font file is, found without fontconfig, which must not
// start before a test has set its own configuration.
std::string InstalledFontFile(const std::string& name) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/fonts"))
    if (entry.path().filename() == name) return entry.path();
  return "";
}

// In a process whose fontconfig knows only `face`, a regular face: 0 when
// bold is drawn from it, emboldened, and leaves its regular glyphs as they
// were; otherwise 1, with what went wrong on standard error.
int EmboldenedFromTheOnlyFace(const std::string& config, const std::string& face) {
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  const TFontSpec regular{"Liberation Mono", -19};
  TFontSpec bold = regular;
  bold.bold = true;
  const char* fault = nullptr;
  const Canvas regularFirst = Rendered(regular, "GO");
  if (ResolveFontFile(bold) != face)
    fault = "bold did not resolve to the one face";
  else if (Rendered(bold, "GO").InkCount() <= regularFirst.InkCount())
    fault = "bold has no more ink than regular";
  else if (TextWidth(bold, "GO") < TextWidth(regular, "GO"))
    fault = "bold is narrower than regular";
  else if (!(Rendered(regular, "GO") == regularFirst))
    fault = "regular glyphs changed after bold was drawn";
  if (fault) std::fprintf(stderr, "%s\n", fault);
  return fault ? 1 : 0;
}

// A family without a bold face is emboldened; its regular glyphs must stay
// apart. Runs in a fresh process with a configuration that knows one font
// file, a regular face, so that bold can only be made from it.
TEST(GlyphCacheDeathTest, SyntheticBoldKeepsRegularGlyphsIntact) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string file = InstalledFontFile("LiberationMono-Regular.ttf");
  ASSERT_FALSE(file.empty()) << "Liberation Mono is not installed";
  const std::filesystem::path dir = testing::TempDir() + "font_engine_one_face";
  std::filesystem::create_directories(dir);
  const std::filesystem::path link = dir / "LiberationMono-Regular.ttf";
  std::filesystem::remove(link);
  std::filesystem::create_symlink(file, link);
  const std::string config = testing::TempDir() + "font_engine_one_face.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << dir.string()
                        << "</dir><cachedir>" << (dir / "cache").string()
                        << "</cachedir></fontconfig>\n";
  EXPECT_EXIT(std::exit(EmboldenedFromTheOnlyFace(config, link.string())),
              testing::ExitedWithCode(0), "");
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
                             FontMetrics(kGoFont) == TextMetrics{} &&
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
