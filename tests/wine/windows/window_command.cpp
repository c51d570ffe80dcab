// window_command TITLE minimize|restore: sends the top-level window of that
// title the system command a click on its minimise box, or on its task bar
// button, sends. Exits 0 when a window was found, 2 when none was, 1 on a
// bad command line.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  const bool minimize = argc == 3 && std::wcscmp(argv[2], L"minimize") == 0;
  const bool restore = argc == 3 && std::wcscmp(argv[2], L"restore") == 0;
  if (!minimize && !restore) {
    std::fprintf(stderr, "usage: window_command TITLE minimize|restore\n");
    return 1;
  }
  HWND window = FindWindowW(nullptr, argv[1]);
  if (!window) {
    std::fprintf(stderr, "window_command: no window of that title\n");
    return 2;
  }
  if (!PostMessageW(window, WM_SYSCOMMAND, minimize ? SC_MINIMIZE : SC_RESTORE, 0)) {
    std::fprintf(stderr, "window_command: PostMessage failed (error %lu)\n", GetLastError());
    return 1;
  }
  return 0;
}
