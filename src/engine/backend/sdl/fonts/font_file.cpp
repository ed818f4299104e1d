#include "engine/backend/sdl/fonts/font_file.hpp"

#include <SDL2/SDL_rwops.h>

#include <climits>

namespace tv {

// The mapping when there is one, else the file the way SDL opens it (Android assets)
SDL_RWops* FontFile::OpenStream() const {
  if (mapping_.data() && mapping_.size() <= INT_MAX) {
    return SDL_RWFromConstMem(mapping_.data(), static_cast<int>(mapping_.size()));
  }
  return SDL_RWFromFile(path_.c_str(), "rb");
}

}  // namespace tv
