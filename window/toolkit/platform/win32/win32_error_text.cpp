// The last error as text (win32_error_text.h). Relies on kernel32's
// FormatMessageW: the narrow FormatMessageA gives the message in the ANSI
// code page, which is not UTF-8 on most non-English systems.
#include "window/toolkit/platform/win32/win32_error_text.h"

#include <windows.h>

#include "window/toolkit/platform/win32/win32_wide_text.h"

std::string LastErrorText(const char* what) {
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = std::string(what) + " failed (error " + std::to_string(code) + ")";
  if (text) {
    std::wstring message = text;
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
      message.pop_back();
    }
    if (!message.empty()) out += ": " + NarrowToUtf8(message);
  }
  return out;
}
