// A font file's bytes for SDL_ttf, shared by every size and style opened from it.
//
//   tv::FontFile file("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
//   TTF_Font* font = TTF_OpenFontIndexRW(file.OpenStream(), 1, 24, 0);  // the stream is the font's
//
// Where the platform maps files the file is mapped read-only once: FreeType reads a glyph's outline
// many times in small pieces, and through a stdio stream each piece was a seek and a
// read of the file (tens of thousands of system calls for one screen of CJK text).
// Where the file cannot be mapped (an Android asset, a special file) the stream reads
// the file itself, as before. The FontFile must outlive every font opened from it.
#pragma once

#include <string>
#include <utility>

#include "engine/platform/platform.hpp"

struct SDL_RWops;

namespace tv {

class FontFile {
 public:
  explicit FontFile(std::string path) : path_(std::move(path)), mapping_(path_) {}
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  // A new stream over the file's bytes (the caller owns it); null when the file does not open
  SDL_RWops* OpenStream() const;
  bool mapped() const { return mapping_.data() != nullptr; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  platform::MappedFile mapping_;
};

}  // namespace tv
