#include "engine/backend/sdl/font_file.hpp"

#include <SDL2/SDL_rwops.h>

#include <utility>

namespace tv {

// The page's files live in memory already: a stream reads them directly
FontFile::FontFile(std::string path) : path_(std::move(path)) {}

FontFile::~FontFile() = default;

SDL_RWops* FontFile::OpenStream() const { return SDL_RWFromFile(path_.c_str(), "rb"); }

}  // namespace tv
