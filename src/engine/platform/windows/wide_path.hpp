// UTF-8 and Windows' wide characters, for the few calls that take only wide paths.
//
//   HANDLE f = CreateFileW(tv::platform::Wide(path).c_str(), ...);
//   std::string folder = tv::platform::Utf8(knownFolder);
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "engine/platform/file_read.hpp"

namespace tv::platform {

inline std::wstring Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// A UTF-8 path as the wide-character file calls take it (Utf8Path: long ones extended)
inline std::wstring WidePath(const std::string& utf8) { return Utf8Path(utf8).native(); }

inline std::string Utf8(const wchar_t* wide) {
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string utf8(static_cast<std::size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

}  // namespace tv::platform
