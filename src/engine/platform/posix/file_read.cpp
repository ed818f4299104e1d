/*
 * Path functions hand over to std::filesystem, while ReadWholeFile works on a raw descriptor, so
 * errno can supply the reason for a failure.
 */
#include "engine/platform/file_read.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace tv {

std::filesystem::path Utf8Path(std::string_view utf8) {
  return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::filesystem::path RealPath(const std::filesystem::path& file, std::error_code& ec) {
  return std::filesystem::weakly_canonical(file, ec);
}

std::filesystem::path AbsolutePath(const std::filesystem::path& path, std::error_code& ec) {
  return std::filesystem::absolute(path, ec);
}

bool IsAbsolutePath(const std::filesystem::path& path) { return path.is_absolute(); }

std::filesystem::path NormalPath(const std::filesystem::path& path) { return path.lexically_normal(); }

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  // A successful increment clears ec, so an entry whose type cannot be read is skipped without
  // ending the list; a failed one ends it with the files found so far.
  for (; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  return files;
}

std::FILE* OpenFile(const std::filesystem::path& file, const char* mode) { return std::fopen(file.c_str(), mode); }

bool ReadWholeFile(const std::filesystem::path& file, std::string* bytes, std::string* error) {
  bytes->clear();
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  // A folder opens read-only without error, so it is caught here.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    *error = std::strerror(EISDIR);
    return false;
  }
  // The size is only a hint for reserving; the loop reads until read returns 0, so a file that
  // reports 0 bytes or grows is still read to its end. 150000 bytes can arrive as 65536, 65536 and
  // 18928.
  if (st.st_size > 0) bytes->reserve(static_cast<std::size_t>(st.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      // A signal interrupted the read before any data came, so it is tried again.
      if (errno == EINTR) continue;
      *error = std::strerror(errno);
      // The reason is stored before close, which may change errno.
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
