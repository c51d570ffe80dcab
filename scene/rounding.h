#pragma once
// Conversions of real values to pixels and counts, and the angles the scene
// is built from.

#include <cmath>
#include <cstdint>

// Nearest integer, halves to even (the processor's default rounding mode).
inline std::int64_t Round(long double v) { return static_cast<std::int64_t>(std::nearbyintl(v)); }

// Held in extended precision, as every angle computation starts from them.
constexpr long double kTwoPi = 6.283185307179586476925286766559005768L;
constexpr long double kQuarterPi = 0.785398163397448309615660845819875721L;
