/*
 * Builds the set of pictures for a program icon, one for each listed side. MakeWindowsIcon has
 * MakeIconPng draw each side from the source picture, then keeps the PNG as it is from 256 up or
 * has Bitmap decode it again and lay it out as an icon bitmap. The first failure stops the work,
 * and the output then holds just the sides finished before it.
 */
#include "app/export/windows_icon.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>

#include "app/export/web_icons.hpp"

namespace tovalen::app {

namespace {

void Append(std::string& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) b += static_cast<char>(v & 0xFF);
}

// A bitmap as an icon holds it: the header (twice the height: the colours, then the
// mask), blue-green-red-alpha rows from the bottom, then the mask (1 where transparent)
bool Bitmap(const std::string& png, int side, std::string* out, std::string* error) {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(
      IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1), SDL_FreeSurface);
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
      loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr, SDL_FreeSurface);
  // The loops below read side by side pixels, so a picture of another size must stop here.
  if (!s || s->w != side || s->h != side) {
    *error = std::string("cannot make the icon's bitmap: ") + SDL_GetError();
    return false;
  }
  // Mask rows hold one bit per pixel, padded to whole 4-byte units: 16 pixels take 4 bytes, 48
  // take 8.
  const std::uint32_t maskRow = (static_cast<std::uint32_t>(side) + 31) / 32 * 4;
  const std::uint32_t colours = 4u * side * side, mask = maskRow * side;
  out->clear();
  Append(*out, 40, 4);
  Append(*out, side, 4);
  Append(*out, 2 * side, 4);
  Append(*out, 1, 2);   // planes
  Append(*out, 32, 2);  // bits per pixel
  Append(*out, 0, 4);   // not compressed
  Append(*out, colours + mask, 4);
  for (int i = 0; i < 4; ++i) Append(*out, 0, 4);  // resolution, palette
  std::string maskBits(mask, '\0');
  for (int y = side - 1, row = 0; y >= 0; --y, ++row) {
    const auto* p = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < side; ++x, p += 4) {
      *out += static_cast<char>(p[2]);
      *out += static_cast<char>(p[1]);
      *out += static_cast<char>(p[0]);
      *out += static_cast<char>(p[3]);
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second byte.
      if (p[3] == 0) maskBits[row * maskRow + x / 8] |= static_cast<char>(0x80 >> (x % 8));
    }
  }
  *out += maskBits;
  return true;
}

}  // namespace

bool MakeWindowsIcon(const std::filesystem::path& picture, const std::string& themeColor,
                     std::vector<IconPicture>* out, std::string* error) {
  out->clear();
  for (int side : WindowsIconSides) {
    IconPicture p{side, {}};
    std::string png;
    if (!MakeIconPng(picture, side, false, themeColor, &png, error)) return false;
    if (side >= 256) {
      p.data = std::move(png);
    } else if (!Bitmap(png, side, &p.data, error)) {
      return false;
    }
    out->push_back(std::move(p));
  }
  return true;
}

}  // namespace tovalen::app
