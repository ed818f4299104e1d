#include "engine/platform/file_read.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <system_error>

namespace tv {
namespace {

std::string Reason(DWORD code) { return std::system_category().message(static_cast<int>(code)); }

}  // namespace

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
