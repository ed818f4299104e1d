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

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tv {

bool ReadWholeFile(const std::filesystem::path& file, std::string* bytes, std::string* error);

// The path with every link followed, as the system names the file: std::filesystem's
// weakly_canonical on POSIX systems; on Windows the name the opened file has (which takes
// extended-length paths, where the library's does not), short ones without the prefix
std::filesystem::path RealPath(const std::filesystem::path& file, std::error_code& ec);

// The regular files directly in a folder (links followed), in no set order; none when it
// cannot be read. (MinGW's std::filesystem cannot list a folder past 260 characters.)
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder);

// fopen for any path the system can hold (on Windows through the wide-character API, as
// the narrow one reads the name in the ANSI code page)
std::FILE* OpenFile(const std::filesystem::path& file, const char* mode);

// A path from UTF-8 (the program's strings: arguments, settings, ids). On Windows the wide
// characters it spells (never the C library's byte-wise reading of a narrow string), with
// backslashes; a long one (past MaxShortPath characters once absolute) in the
// extended-length form (\\?\C:\..., \\?\UNC\...), which no 260-character limit applies to
// whatever the system's settings, and which files appended to it keep.
std::filesystem::path Utf8Path(std::string_view utf8);
inline constexpr std::size_t MaxShortPath = 130;
// std::filesystem's absolute and is_absolute, knowing the extended-length form (which
// the library takes for a relative path on Windows); a long result is in that form
std::filesystem::path AbsolutePath(const std::filesystem::path& path, std::error_code& ec);
bool IsAbsolutePath(const std::filesystem::path& path);
// lexically_normal, keeping the extended-length prefix (which the library's drops a
// backslash of)
std::filesystem::path NormalPath(const std::filesystem::path& path);

// A path as UTF-8, for libraries that take UTF-8 file names (SDL, SQLite): the path's own
// bytes on POSIX systems, its wide characters converted on Windows
inline std::string PathUtf8(const std::filesystem::path& file) {
  std::u8string utf8 = file.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace tv
