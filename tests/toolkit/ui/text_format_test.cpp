/*
 * Checks how numbers become text: FormatFloat takes its separator from the global
 * DecimalSeparator, so its tests set that first, while UserDecimalSeparator is checked apart,
 * under a user locale that lasts for one block.
 */
#include "window/toolkit/ui/text_format.h"
#include "window/toolkit/platform/user_locale.h"

#include <gtest/gtest.h>

#include <clocale>

#include "tests/support/user_locale.h"

namespace {

struct FormatCase {
  double value;
  const char* shown;
};

TEST(FormatFloat, ShowsAtMostOneDecimalAndNoTrailingZero) {
  DecimalSeparator = '.';
  // Halves round away from zero as written in decimal, even where the double lies just below the
  // half: 0.15 is stored as 0.14999... and still gives "0.2". A negative that rounds to nothing
  // loses its sign, so -0.04 gives "0".
  const FormatCase cases[] = {
      {12.34, "12.3"}, {0.04, "0"},     {12.0, "12"},   {0.0, "0"},        {0.05, "0.1"},
      {0.15, "0.2"},   {12.35, "12.4"}, {99.96, "100"}, {123.45, "123.5"}, {1234 * 0.01, "12.3"},
      {4 * 0.01, "0"}, {-2.25, "-2.3"}, {-0.04, "0"},   {1e6, "1000000"},  {9.95, "10"},
      {0.94, "0.9"},   {100.0, "100"},  {0.96, "1"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatFloat("0.#", c.value), c.shown) << c.value;
}

TEST(FormatFloat, UsesTheDecimalSeparator) {
  DecimalSeparator = ',';
  EXPECT_EQ(FormatFloat("0.#", 12.34), "12,3");
  EXPECT_EQ(FormatFloat("0.#", 12.0), "12");
  // The separator is shared by the whole process, so the point goes back for later tests.
  DecimalSeparator = '.';
}

TEST(UserDecimalSeparator, IsTheUsersLocaleDecimalSeparator) {
  ASSERT_TRUE(LocaleIsInstalled("de_DE.UTF-8"))
      << "the de_DE.UTF-8 locale is missing; scripts/setup.sh test generates it";
  {
    UserLocale user("de_DE.UTF-8");
    EXPECT_EQ(UserDecimalSeparator(), ',');
  }
  {
    UserLocale user("C.UTF-8");
    EXPECT_EQ(UserDecimalSeparator(), '.');
  }
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");  // the process's locale is untouched
}

TEST(IntToStr, WritesDecimalDigits) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(100), "100");
  EXPECT_EQ(IntToStr(-7), "-7");
}

}  // namespace
