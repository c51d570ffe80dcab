// post_close TITLE: posts WM_CLOSE to the top-level window of that title, as
// a user's click on the close box does. Exits 0 when a window was found, 2
// when none was, 1 on a bad command line.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: post_close TITLE\n");
    return 1;
  }
  HWND window = FindWindowW(nullptr, argv[1]);
  if (!window) {
    std::fprintf(stderr, "post_close: no window of that title\n");
    return 2;
  }
  if (!PostMessageW(window, WM_CLOSE, 0, 0)) {
    std::fprintf(stderr, "post_close: PostMessage failed (error %lu)\n", GetLastError());
    return 1;
  }
  return 0;
}
