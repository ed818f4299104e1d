/*
 * Decodes a JPEG held in memory only once its header shows that neither side exceeds the caller's
 * limit. JpegSize walks the marker segments to the frame header without decoding pixels, and
 * DecodeSmallJpeg then requires the decoded surface to have that same size.
 */
#include "engine/assets/picture_bytes.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/assets/texture.hpp"

namespace tv {

bool JpegSize(std::string_view b, int* width, int* height) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  if (b.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return false;
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (at(i) != 0xFF) return false;
    const unsigned char marker = at(i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(at(i + 2)) << 8 | at(i + 3);
    if (length < 2) return false;
    // Start of frame: every SOFn but DHT (C4), JPG (C8) and DAC (CC)
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // Marker, length, precision, height and width take 2 + 2 + 1 + 2 + 2 = 9 bytes.
      if (i + 9 > b.size()) return false;
      *height = static_cast<int>(at(i + 5)) << 8 | at(i + 6);
      *width = static_cast<int>(at(i + 7)) << 8 | at(i + 8);
      return *width > 0 && *height > 0;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // image data before any frame
    // The length counts its own two bytes but not the marker's: from i = 2, a length of 16 leads
    // to 20.
    i += 2 + length;
  }
  return false;
}

std::shared_ptr<Texture> DecodeSmallJpeg(std::string_view bytes, std::string name, int maxSide) {
  int w = 0, h = 0;
  if (!JpegSize(bytes, &w, &h) || w > maxSide || h > maxSide) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // The 1 makes SDL_image close rw even when decoding fails, so no path below frees it.
  SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, "JPG");
  if (!surface) return nullptr;
  if (surface->w != w || surface->h != h) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return Texture::FromSurface(surface, std::move(name));
}

}  // namespace tv
