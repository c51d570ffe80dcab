#pragma once
// Numbers as the window shows them.

#include <cstdint>
#include <string>
#include <string_view>

// The separator FormatFloat puts before decimals; the application sets it
// from the user's locale (platform/user_locale.h) when it starts.
extern char DecimalSeparator;

std::string IntToStr(std::int64_t value);

// Formats value after a pattern of '0' (a digit always shown) and '#' (a
// digit shown only when it is not a trailing zero), with at most one '.':
// "0.#" gives 12.34 -> "12.3", 0.04 -> "0", 12.0 -> "12". Rounds halves away
// from zero, on the value's 15-significant-digit decimal form.
std::string FormatFloat(std::string_view pattern, double value);
