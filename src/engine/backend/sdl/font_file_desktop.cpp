#include "engine/backend/sdl/font_file.hpp"

#include <SDL2/SDL_rwops.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <utility>

namespace tv {

FontFile::FontFile(std::string path) : path_(std::move(path)) {
  int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;  // OpenStream tries the file the way SDL opens it (Android assets)
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= INT_MAX) {
    void* data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) {
      data_ = data;
      size_ = static_cast<std::size_t>(st.st_size);
    }
  }
  close(fd);  // the mapping stays valid without the descriptor
}

FontFile::~FontFile() {
  if (data_) munmap(data_, size_);
}

SDL_RWops* FontFile::OpenStream() const {
  if (data_) return SDL_RWFromConstMem(data_, static_cast<int>(size_));
  return SDL_RWFromFile(path_.c_str(), "rb");
}

}  // namespace tv
