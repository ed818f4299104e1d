#include "engine/platform/file_read.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace tv {

bool ReadWholeFile(const std::filesystem::path& file, std::string* bytes, std::string* error) {
  bytes->clear();
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    *error = std::strerror(EISDIR);
    return false;
  }
  if (st.st_size > 0) bytes->reserve(static_cast<std::size_t>(st.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      *error = std::strerror(errno);
      close(fd);
      bytes->clear();
      return false;
    }
    bytes->append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return true;
}

}  // namespace tv
