// The user's decimal separator in a browser (user_locale.h): the one the
// browser's own number format gives for the user's language, through Intl.
#include <emscripten.h>

#include "window/toolkit/platform/user_locale.h"

namespace {

EM_JS(int, web_decimal_separator, (), {
  try {
    const part = new Intl.NumberFormat().formatToParts(1.5).find(p => p.type === "decimal");
    if (part && part.value.length === 1 && part.value.charCodeAt(0) < 128)
      return part.value.charCodeAt(0);
  } catch (e) {
  }
  return 46;
});

}  // namespace

char UserDecimalSeparator() { return static_cast<char>(web_decimal_separator()); }
