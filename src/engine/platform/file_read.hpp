// Reading a whole file, with the system's reason when that fails part-way, so a read
// error is reported as one and never as damage at some line of the text read so far.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   std::string bytes, error;
//   if (!tv::ReadWholeFile(path, &bytes, &error)) Fail(path + ": cannot read (" + error + ")");
//
// error: the system's reason ("No such file or directory", "Input/output error", "Is a
// directory"). Bytes come back as stored (no decoding). Part of the platform layer: the POSIX
// systems' reading is in posix/, Windows' (wide-character paths) in windows/.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tv {

bool ReadWholeFile(const std::filesystem::path& file, std::string* bytes, std::string* error);

// A path from UTF-8 (the program's strings: arguments, settings, ids): on Windows the wide
// characters it spells, never the ANSI code page's reading of its bytes
inline std::filesystem::path Utf8Path(std::string_view utf8) {
  return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// A path as UTF-8, for libraries that take UTF-8 file names (SDL, SQLite): the path's own
// bytes on POSIX systems, its wide characters converted on Windows
inline std::string PathUtf8(const std::filesystem::path& file) {
  std::u8string utf8 = file.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace tv
