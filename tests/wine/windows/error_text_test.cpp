// The system's text for an error comes in the user's language as UTF-8,
// whatever the ANSI code page: in a German user locale, code page 1252
// would give the "ü" of "genügend" as the one byte 0xFC. The case runs in
// its own CTest case with a German locale (LANG=de_DE.UTF-8 for Wine).
#include <gtest/gtest.h>
#include <windows.h>

#include "window/toolkit/platform/win32/win32_error_text.h"

namespace {

TEST(LastErrorText, IsTheSystemsMessageInUtf8) {
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_GERMAN)
    GTEST_SKIP() << "runs in a German user locale";
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(LastErrorText("CreateDIBSection"),
            "CreateDIBSection failed (error 8): Nicht gen\xC3\xBCgend Arbeitsspeicher");
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(LastErrorText("LoadImage"), "LoadImage failed (error 2): Datei nicht gefunden");
}

}  // namespace
