// Word-wide wmemset and memcmp for the browser build. The C library's are
// loops over single elements and bytes, built without WebAssembly's vectors;
// filling a frame's rows and comparing them with what they replace is most
// of a frame's work, so these take the place of the library's at link time.
// Same results; only the speed differs (bench/README.md).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

extern "C" {

wchar_t* wmemset(wchar_t* to, wchar_t c, std::size_t n) {
  // A plain loop, which the compiler turns into 128-bit stores.
  for (std::size_t i = 0; i < n; ++i) to[i] = c;
  return to;
}

int memcmp(const void* a, const void* b, std::size_t n) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  std::size_t i = 0;
  // Equal blocks are skipped whole; the first that differs is compared byte
  // for byte below.
#ifdef __wasm_simd128__
  for (; i + 16 <= n; i += 16) {
    const v128_t u = wasm_v128_load(x + i);
    const v128_t v = wasm_v128_load(y + i);
    if (!wasm_i8x16_all_true(wasm_i8x16_eq(u, v))) break;
  }
#endif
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
