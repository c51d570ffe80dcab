// The user's number format on Linux: the LC_NUMERIC locale the environment
// names, read through a locale object of its own.
#include <langinfo.h>
#include <locale.h>

#include "window/toolkit/platform/user_locale.h"

char UserDecimalSeparator() {
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return '.';
  const char* point = nl_langinfo_l(RADIXCHAR, user);
  const char result = (point && point[0] && !point[1]) ? point[0] : '.';
  freelocale(user);
  return result;
}
