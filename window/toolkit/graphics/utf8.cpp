/*
 * Decodes UTF-8 one code point at a time; the lead byte fixes the length and narrows the second
 * byte's range, which rejects bad forms before any value is assembled. Each call consumes at least
 * one byte, so decoding a whole string ends.
 */
#include "window/toolkit/graphics/utf8.h"

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte_at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads without a bounds check: pos must be below text.size().
  const unsigned lead = byte_at(pos++);
  if (lead < 0x80) return lead;

  int length = 0;
  char32_t code = 0;
  unsigned low = 0x80;  // allowed range of the second byte
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return kUtf8Replacement;
  }
  for (int i = 1; i < length; ++i) {
    if (pos >= text.size()) return kUtf8Replacement;
    const unsigned next = byte_at(pos);
    // The offending byte is not consumed, so E2 82 41 yields U+FFFD and then 'A'.
    if (next < low || next > high) return kUtf8Replacement;
    code = (code << 6) | (next & 0x3F);
    ++pos;
    low = 0x80;
    high = 0xBF;
  }
  return code;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string codes;
  // No code point takes less than one byte, so this is enough.
  codes.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) codes.push_back(NextCodePoint(text, pos));
  return codes;
}
