// Word-wide wmemset and memcmp for the browser build. The C library's are
// loops over single elements and bytes; filling a frame's rows and comparing
// them with what they replace is most of a frame's work, so these take the
// place of the library's at link time. Same results; only the speed differs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

extern "C" {

wchar_t* wmemset(wchar_t* to, wchar_t c, std::size_t n) {
  // wchar_t is 32 bits here: two at a time as one 64-bit store.
  std::uint32_t word;
  std::memcpy(&word, &c, sizeof word);
  const std::uint64_t pair = (static_cast<std::uint64_t>(word) << 32) | word;
  unsigned char* p = reinterpret_cast<unsigned char*>(to);
  std::size_t i = 0;
  for (; i + 2 <= n; i += 2) std::memcpy(p + i * 4, &pair, 8);
  if (i < n) std::memcpy(p + i * 4, &word, 4);
  return to;
}

int memcmp(const void* a, const void* b, std::size_t n) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  std::size_t i = 0;
  // Equal 8-byte words are skipped whole; the first that differs is
  // compared byte for byte below.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t u, v;
    std::memcpy(&u, x + i, 8);
    std::memcpy(&v, y + i, 8);
    if (u != v) break;
  }
  for (; i < n; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

}  // extern "C"
