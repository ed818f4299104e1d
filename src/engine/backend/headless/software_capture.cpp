/*
 * Turns the engine's current UI into a small JPEG returned as a string of bytes. The UI is drawn
 * at full size, converted to 32-bit ARGB, averaged down with its proportions kept, and encoded
 * into a fixed memory buffer. A failure on the way gives an empty string, so callers must test for
 * that.
 */
#include "engine/backend/headless/software_capture.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"

namespace tv {

namespace {

// The encoded picture's bound: a slot picture is a few tens of KB
constexpr std::size_t MaxJpegBytes = 256 * 1024;

// Each picture pixel the average of the screen pixels it covers: small text stays legible
// instead of breaking up as a nearest-pixel scale does
void BoxScale(const SDL_Surface& from, SDL_Surface& to) {
  for (int y = 0; y < to.h; ++y) {
    // Source rows y0 up to but not including y1 feed output row y: 5 rows into 2 gives rows 0-1,
    // then 2-4. The max keeps at least one row in the box, so the division by n below cannot be by
    // zero.
    const int y0 = y * from.h / to.h, y1 = std::max(y0 + 1, (y + 1) * from.h / to.h);
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(to.pixels) + y * to.pitch);
    for (int x = 0; x < to.w; ++x) {
      const int x0 = x * from.w / to.w, x1 = std::max(x0 + 1, (x + 1) * from.w / to.w);
      std::uint64_t r = 0, g = 0, b = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(from.pixels) + sy * from.pitch);
        for (int sx = x0; sx < x1; ++sx) {
          r += (row[sx] >> 16) & 0xFF;
          g += (row[sx] >> 8) & 0xFF;
          b += row[sx] & 0xFF;
        }
      }
      const auto n = static_cast<std::uint64_t>((y1 - y0) * (x1 - x0));
      out[x] = 0xFF000000u | static_cast<std::uint32_t>(r / n) << 16 | static_cast<std::uint32_t>(g / n) << 8 |
               static_cast<std::uint32_t>(b / n);
    }
  }
}

}  // namespace

std::string SoftwareCapture::CaptureJpeg(Engine& engine, int maxWidth, int maxHeight, int quality) {
  if (maxWidth <= 0 || maxHeight <= 0 || !screen_.Render(engine)) return {};
  const SDL_Surface* full = screen_.surface();
  // The 1.0 prevents enlarging, and the smaller ratio makes both sides fit: 1600x900 into 400x400
  // gives 0.25, so 400x225.
  const double scale = std::min({1.0, double(maxWidth) / full->w, double(maxHeight) / full->h});
  const int w = std::max(1, static_cast<int>(full->w * scale));
  const int h = std::max(1, static_cast<int>(full->h * scale));
  // BoxScale reads whole 32-bit words and picks channels by shifts, so both surfaces must be
  // ARGB8888.
  SDL_Surface* source = SDL_ConvertSurfaceFormat(screen_.surface(), SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  const bool scaled = source && small;
  if (scaled) BoxScale(*source, *small);
  SDL_FreeSurface(source);
  std::vector<unsigned char> buffer(MaxJpegBytes);
  std::string out;
  if (SDL_RWops* rw = scaled ? SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size())) : nullptr) {
    // The 0 leaves rw open after the save, because its position is still needed as the length of
    // the picture.
    if (IMG_SaveJPG_RW(small, rw, 0, std::clamp(quality, 1, 100)) == 0) {
      out.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(SDL_RWtell(rw)));
    }
    SDL_RWclose(rw);
  }
  SDL_FreeSurface(small);
  return out;
}

}  // namespace tv
