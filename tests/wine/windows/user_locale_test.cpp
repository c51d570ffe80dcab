// The decimal separator on Windows follows the user's Region setting. The
// test changes that setting in its own Wine prefix and puts it back.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "window/toolkit/ui/text_format.h"
#include "window/toolkit/platform/user_locale.h"

namespace {

class UserDecimalSetting : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t saved[16] = {};
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, 16), 0);
    saved_ = saved;
  }
  void TearDown() override { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_.c_str()); }
  static void Set(const wchar_t* separator) {
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
  }

  std::wstring saved_;
};

TEST_F(UserDecimalSetting, IsTheSeparatorTheUserChose) {
  struct Case {
    const wchar_t* setting;
    char expected;
  };
  // A separator that does not fit one ASCII character falls back to the point.
  const Case cases[] = {{L",", ','}, {L".", '.'}, {L"'", '\''}, {L",,", '.'}, {L"\x066B", '.'}};
  for (const Case& c : cases) {
    Set(c.setting);
    EXPECT_EQ(UserDecimalSeparator(), c.expected) << static_cast<int>(c.setting[0]);
  }
}

}  // namespace
