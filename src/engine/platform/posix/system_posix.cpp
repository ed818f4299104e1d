// What the POSIX systems (Linux desktops, Android, the browser's emulation) share: the
// program's file, shared libraries, folder access, error numbers
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/platform/platform.hpp"

namespace tv::platform {

std::string ExecutablePath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

void* LoadSharedLibrary(const std::string& path, std::string* error) {
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library && error) {
    const char* why = ::dlerror();
    *error = why ? why : path;
  }
  return library;
}

void* FindSymbol(void* library, const char* name) { return ::dlsym(library, name); }

bool FolderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

bool IsNoSpaceError(int systemErrno) { return systemErrno == ENOSPC || systemErrno == EDQUOT; }

}  // namespace tv::platform
