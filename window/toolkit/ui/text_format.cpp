#include "window/toolkit/ui/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

char DecimalSeparator = '.';

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

namespace {

// The decimal digits of |value| with 15 significant digits, as an integer
// part and a fractional part, without exponent.
void DecimalDigits(double value, std::string& intPart, std::string& fracPart) {
  // printf's %e is correctly rounded, as exact as any conversion; the
  // character at index 1 is the decimal point of whatever locale is set.
  char buf[64];
  const int length = std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  const std::string s(buf, static_cast<std::size_t>(std::max(length, 0)));  // d.dddddddddddddde±xx
  const std::size_t e = s.find('e');
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
  const int exponent = std::atoi(s.c_str() + e + 1);
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    intPart.assign(1, '0');
    fracPart = std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    intPart = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    fracPart.clear();
  } else {
    intPart = digits.substr(0, static_cast<std::size_t>(point));
    fracPart = digits.substr(static_cast<std::size_t>(point));
  }
}

// Adds one unit in the last place of a string of decimal digits; true when
// it carries out of the first digit.
bool IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

}  // namespace

std::string FormatFloat(std::string_view pattern, double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
  const std::size_t dot = pattern.find('.');
  const std::string_view intPattern = pattern.substr(0, dot);
  const std::string_view fracPattern =
      dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
  const std::size_t places = fracPattern.size();
  std::size_t minPlaces = 0;
  for (std::size_t i = 0; i < places; ++i)
    if (fracPattern[i] == '0') minPlaces = i + 1;
  std::size_t minIntDigits = 0;
  for (char c : intPattern)
    if (c == '0') ++minIntDigits;

  std::string intPart, fracPart;
  DecimalDigits(value, intPart, fracPart);
  fracPart.resize(std::max(fracPart.size(), places + 1), '0');
  const bool roundUp = fracPart[places] >= '5';
  fracPart.resize(places);
  if (roundUp && IncrementDigits(fracPart) && IncrementDigits(intPart)) intPart = '1' + intPart;

  intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
  if (intPart.size() < minIntDigits) intPart.insert(0, minIntDigits - intPart.size(), '0');
  while (fracPart.size() > minPlaces && fracPart.back() == '0') fracPart.pop_back();

  const bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                    fracPart.find_first_not_of('0') == std::string::npos;
  std::string out = (value < 0 && !zero) ? "-" : "";
  out += intPart;
  if (!fracPart.empty()) out += DecimalSeparator + fracPart;
  return out;
}
