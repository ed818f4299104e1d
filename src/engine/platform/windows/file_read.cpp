#include "engine/platform/file_read.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>
#include <system_error>

namespace tv {
namespace {

std::string Reason(DWORD code) { return std::system_category().message(static_cast<int>(code)); }

// The absolute path itself when no folder on the way to it is a link (a reparse point):
// then it is the file's real name
std::filesystem::path WithoutLinks(const std::filesystem::path& file, std::error_code& ec) {
  const std::wstring full = AbsolutePath(file, ec).native();
  if (ec) return {};
  // Past the drive ("\\?\C:\", "C:\") or the share ("\\?\UNC\server\share\"), each folder
  std::size_t from = full.starts_with(L"\\\\?\\UNC\\") ? full.find(L'\\', full.find(L'\\', 8) + 1)
                                                      : full.find(L'\\', full.find(L':'));
  for (std::size_t at = from; at != std::wstring::npos && at + 1 < full.size();) {
    at = full.find(L'\\', at + 1);
    const std::wstring part = full.substr(0, at);
    const DWORD attributes = GetFileAttributesW(part.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      ec.assign(attributes == INVALID_FILE_ATTRIBUTES ? static_cast<int>(GetLastError()) : ERROR_CANT_RESOLVE_FILENAME,
                std::system_category());
      return {};
    }
  }
  return full;
}

}  // namespace

namespace {

bool IsExtended(const std::filesystem::path& path) {
  return path.native().starts_with(L"\\\\?\\") || path.native().starts_with(L"\\\\.\\");
}

// An absolute path in the extended-length form, which is taken as it is: no "." or "..",
// no forward slashes
std::filesystem::path Extended(const std::filesystem::path& absolute) {
  const std::wstring full = absolute.lexically_normal().native();
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  if (full.size() >= 3 && full[1] == L':') return L"\\\\?\\" + full;
  return absolute;
}

}  // namespace

std::filesystem::path NormalPath(const std::filesystem::path& path) {
  if (!IsExtended(path)) return path.lexically_normal();
  const std::wstring& text = path.native();
  const bool unc = text.starts_with(L"\\\\?\\UNC\\");
  // "\\?\C:\a" -> "C:\a", "\\?\UNC\s\a" -> "\\s\a", made normal, the prefix put back
  const std::wstring plain = unc ? L"\\" + text.substr(8) : text.substr(4);
  const std::wstring normal = std::filesystem::path(plain).lexically_normal().native();
  return unc ? L"\\\\?\\UNC\\" + normal.substr(2) : text.substr(0, 4) + normal;
}

std::filesystem::path AbsolutePath(const std::filesystem::path& path, std::error_code& ec) {
  ec.clear();
  if (IsExtended(path)) return NormalPath(path);
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return {};
  return absolute.native().size() > MaxShortPath ? Extended(absolute) : absolute;
}

bool IsAbsolutePath(const std::filesystem::path& path) { return IsExtended(path) || path.is_absolute(); }

std::filesystem::path Utf8Path(std::string_view utf8) {
  std::filesystem::path path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
  path.make_preferred();
  std::error_code ec;
  std::filesystem::path absolute = AbsolutePath(path, ec);
  return ec || !IsExtended(absolute) ? path : absolute;
}

std::filesystem::path RealPath(const std::filesystem::path& file, std::error_code& ec) {
  ec.clear();
  // A folder opens only with backup semantics; nothing is read or written
  HANDLE h = CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    ec.assign(static_cast<int>(GetLastError()), std::system_category());
    return {};
  }
  std::wstring name(32768, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
  const DWORD why = n == 0 ? GetLastError() : 0;
  CloseHandle(h);
  if (n == 0 && why == ERROR_MORE_DATA) return WithoutLinks(file, ec);  // Wine 8 names no long path
  if (n == 0 || n >= name.size()) {
    ec.assign(n == 0 ? static_cast<int>(why) : ERROR_FILENAME_EXCED_RANGE, std::system_category());
    return {};
  }
  name.resize(n);
  // "\\?\C:\..." and "\\?\UNC\server\...": the prefix only where the path is long
  if (name.starts_with(L"\\\\?\\UNC\\") && name.size() - 6 <= MaxShortPath) return L"\\" + name.substr(8);
  if (name.starts_with(L"\\\\?\\") && name.size() - 4 <= MaxShortPath) return name.substr(4);
  return name;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path pattern = folder / L"*";
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder / found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

std::FILE* OpenFile(const std::filesystem::path& file, const char* mode) {
  std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(file.c_str(), wideMode.c_str());
}

// Through the wide-character API, so any path Windows can hold opens (non-ASCII, long)
bool ReadWholeFile(const std::filesystem::path& file, std::string* bytes, std::string* error) {
  bytes->clear();
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    // A folder opens only with backup semantics: say what it is, as the POSIX reading does
    DWORD attributes = GetFileAttributesW(file.c_str());
    *error = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? "Is a directory"
                                                                                               : Reason(code);
    return false;
  }
  LARGE_INTEGER size{};
  if (GetFileSizeEx(h, &size) && size.QuadPart > 0) bytes->reserve(static_cast<std::size_t>(size.QuadPart));
  char chunk[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(h, chunk, sizeof chunk, &got, nullptr)) {
      *error = Reason(GetLastError());
      CloseHandle(h);
      bytes->clear();
      return false;
    }
    if (got == 0) break;
    bytes->append(chunk, got);
  }
  CloseHandle(h);
  return true;
}

}  // namespace tv
