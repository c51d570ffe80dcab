#pragma once
// UTF-8 as the font engines read it.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char32_t kUtf8Replacement = 0xFFFD;

// Decodes the code point starting at text[pos] and moves pos past it. Each
// maximal ill-formed subpart becomes one U+FFFD; overlong forms, surrogates and
// values above U+10FFFF are ill-formed (the ranges of Unicode table 3-7).
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// The code points of text, read as NextCodePoint reads them.
std::u32string DecodeUtf8(std::string_view text);
