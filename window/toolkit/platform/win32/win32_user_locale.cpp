// The user's number format on Windows: the decimal separator of the user's
// default locale (Control Panel, Region), from GetLocaleInfoEx.
#include <windows.h>

#include "window/toolkit/platform/user_locale.h"

char UserDecimalSeparator() {
  wchar_t separator[8] = {};
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  // A separator of more than one character, or one outside ASCII, cannot be
  // shown in the readout's single char: keep the point then.
  if (length != 2 || separator[0] == 0 || separator[0] > 0x7F) return '.';
  return static_cast<char>(separator[0]);
}
