/*
 * Converts in two calls, one that asks for the length and one that fills a string of exactly that
 * size. The source length is passed explicitly, so zeros inside the text survive and no terminator
 * is counted.
 */
#pragma once
// Text between UTF-8 and the UTF-16 that Win32's W functions take.

#include <windows.h>

#include <string>

inline std::wstring WidenUtf8(const std::string& utf8) {
  // The API treats a source length of 0 as an error, so empty text returns early.
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

inline std::string NarrowToUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}
