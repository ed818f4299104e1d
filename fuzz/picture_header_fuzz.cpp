// Picture headers: any bytes read as a format and size or as nothing, and a picture whose
// header reads decodes (if at all) to exactly the size its header gave, so the size the
// loader checks against its limits is the size the decoder allocates.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "engine/assets/image_header.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return 0;
  std::optional<tv::PictureHeader> header = tv::ReadPictureHeader(rw);
  // Small pictures only: decoding is what costs, and the limits bound the rest
  if (header) {
    FUZZ_CHECK(header->width > 0 && header->height > 0, "a size read is positive");
    if (static_cast<long long>(header->width) * header->height <= 1 << 20 && SDL_RWseek(rw, 0, RW_SEEK_SET) == 0) {
      if (SDL_Surface* pixels = tv::DecodePicture(rw)) {
        FUZZ_CHECK(pixels->w == header->width && pixels->h == header->height,
                   "the decoder gives the size the header gave");
        SDL_FreeSurface(pixels);
      }
    }
  } else {
    FUZZ_CHECK(SDL_RWseek(rw, 0, RW_SEEK_SET) == 0 && tv::DecodePicture(rw) == nullptr,
               "nothing decodes without a header read first");
  }
  SDL_RWclose(rw);
  return 0;
}
