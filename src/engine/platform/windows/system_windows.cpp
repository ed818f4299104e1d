// Windows' program file, shared libraries (DLLs), folder access and error numbers
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>

#include "engine/platform/platform.hpp"
#include "engine/platform/windows/wide_path.hpp"

namespace tv::platform {

std::string ExecutablePath() {
  std::wstring path(32768, L'\0');  // the longest path Windows has
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return {};
  path.resize(n);
  return Utf8(path.c_str());
}

void* LoadSharedLibrary(const std::string& path, std::string* error) {
  HMODULE library = LoadLibraryW(WidePath(path).c_str());
  if (!library && error) *error = path + ": cannot be loaded (error " + std::to_string(GetLastError()) + ")";
  return reinterpret_cast<void*>(library);
}

void* FindSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

// Windows has no permission check without opening: a file made and deleted at once says it
bool FolderWritable(const std::string& folder) {
  std::wstring probe = WidePath(folder) + L"\\.tovalen-write-probe";
  HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

bool IsNoSpaceError(int systemErrno) { return systemErrno == ENOSPC; }

}  // namespace tv::platform
