// The browser build's wmemset and memcmp against the C library's: a frame's
// worth of rows (611 x 611 pixels) filled, then compared with an equal
// frame, the best of 50 runs each. Built by hand with emscripten, once with
// the program's word-wide versions and once without, and run under node:
//   em++ -O3 -msimd128 -sENVIRONMENT=node -sSINGLE_FILE bench/web_memory_bench.cpp \
//     window/toolkit/platform/web/web_word_memory.cpp -o /tmp/ours.js && node /tmp/ours.js
//   em++ -O3 -msimd128 -sENVIRONMENT=node -sSINGLE_FILE bench/web_memory_bench.cpp \
//     -o /tmp/library.js && node /tmp/library.js
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr int kSide = 611;

template <class F>
void Time(const char* name, F run) {
  double best = 1e9;
  for (int k = 0; k < 50; ++k) {
    const double start = emscripten_get_now();
    run();
    const double took = emscripten_get_now() - start;
    if (took < best) best = took;
  }
  std::printf("%s: %.1f us\n", name, best * 1000);
}

}  // namespace

int main() {
  std::vector<std::uint32_t> a(kSide * kSide), b(kSide * kSide);
  Time("fill 611 rows of 611 pixels (wmemset)", [&] {
    for (int y = 0; y < kSide; ++y) {
      std::wmemset(reinterpret_cast<wchar_t*>(&a[y * kSide]), 0xFFFFFF, kSide);
      std::wmemset(reinterpret_cast<wchar_t*>(&b[y * kSide]), 0xFFFFFF, kSide);
    }
  });
  volatile int sink = 0;
  Time("compare 611 equal rows (memcmp)", [&] {
    int s = 0;
    for (int y = 0; y < kSide; ++y) s += std::memcmp(&a[y * kSide], &b[y * kSide], kSide * 4);
    sink = s;
  });
  return sink;
}
