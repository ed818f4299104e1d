/*
 * Keeps a picture as one SDL surface in a single pixel format, either made at once or known at
 * first only by its file and size. Such a deferred texture gets its pixels from Decode, or from
 * AdoptPixels with a surface that DecodeFile made elsewhere. Both note the version at which the
 * pixels matched the file, and DropPixels gives them up only while that version still holds. The
 * texture owns its surface and frees it.
 */
#include "engine/assets/texture.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/assets/image_header.hpp"
#include "engine/assets/jpeg_decode.hpp"
#include "engine/platform/log.hpp"
#include "engine/platform/file_read.hpp"

namespace tv {

namespace {

// Clamped before scaling, since 1.2 would give 306, which does not fit a byte. Halves round up:
// 0.5 becomes 127.5, then 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Locks only surfaces that need it (RLE); ours normally do not
struct SurfaceLock {
  SDL_Surface* s;
  bool locked;
  explicit SurfaceLock(SDL_Surface* surface)
      : s(surface), locked(SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0) {}
  ~SurfaceLock() {
    if (locked) SDL_UnlockSurface(s);
  }
};

// A JPEG ends with its end-of-image marker; the decoder fills a cut file with grey and
// reports nothing. In the coded data a 0xFF byte is always followed by 0x00 or a restart
// marker, so FF D9 near the end is the marker itself (a few bytes of padding may follow).
bool JpegCutShort(const std::string& file) {
  std::FILE* f = OpenFile(Utf8Path(file), "rb");
  if (!f) return false;
  unsigned char head[2] = {0, 0};
  unsigned char tail[64];
  std::size_t got = 0;
  bool jpeg = std::fread(head, 1, 2, f) == 2 && head[0] == 0xFF && head[1] == 0xD8;
  // Seeking to 64 bytes before the end fails in a shorter file, which is then read from its start.
  if (jpeg && std::fseek(f, -static_cast<long>(sizeof tail), SEEK_END) != 0) std::fseek(f, 0, SEEK_SET);
  if (jpeg) got = std::fread(tail, 1, sizeof tail, f);
  std::fclose(f);
  if (!jpeg) return false;
  // Written as i + 1 < got so that nothing read means no pass, where got - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < got; ++i) {
    if (tail[i] == 0xFF && tail[i + 1] == 0xD9) return false;
  }
  return true;
}

}  // namespace

// Takes ownership; the surface must not be null, as its size is read here.
Texture::Texture(SDL_Surface* surface) : surface_(surface), width_(surface->w), height_(surface->h) {}

Texture::~Texture() { SDL_FreeSurface(surface_); }

// GetPixel and SetPixel shift the channels by hand for this layout.
static_assert(Texture::Format == SDL_PIXELFORMAT_ARGB8888);

// Owns the surface from the call on, even when conversion fails and null is returned, so the
// caller must not free or use it afterwards.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string path) {
  if (!surface) return nullptr;
  if (surface->format->format != Format) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, Format, 0);
    SDL_FreeSurface(surface);
    if (!converted) return nullptr;
    surface = converted;
  }
  std::shared_ptr<Texture> t(new Texture(surface));
  t->path = std::move(path);
  return t;
}

std::shared_ptr<Texture> Texture::Solid(int w, int h, Color c) {
  if (w < 1 || h < 1) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, Format);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)));
  return FromSurface(s, {});
}

// Opens no file. The size must be the picture's real one, because Decode and AdoptPixels turn down
// pixels of another size.
std::shared_ptr<Texture> Texture::Deferred(std::string filePath, std::string path, int w, int h, Log* log) {
  if (w < 1 || h < 1) return nullptr;
  std::shared_ptr<Texture> t(new Texture(std::move(filePath), w, h));
  t->path = std::move(path);
  t->log_ = log;
  return t;
}

SDL_Surface* Texture::Decode() const {
  auto warn = [&](const std::string& text) {
    if (log_) {
      log_->Warning("assets: " + text);
    } else {
      std::fprintf(stderr, "warning: assets: %s\n", text.c_str());
    }
  };
  // A whole JPEG of the header's size decodes straight to Format; anything else through SDL_image's
  // decoder for the format its header names
  SDL_Surface* converted = DecodeJpeg(filePath_, width_, height_);
  // After a direct JPEG decode both names point at the same surface, which skips the checks and
  // the conversion below.
  SDL_Surface* loaded = converted ? converted : DecodePicture(filePath_);
  if (loaded && !converted && JpegCutShort(filePath_)) warn(filePath_ + " is cut short; its missing part is drawn grey");
  // The header promised this size; anything else would break pictures cut from it
  if (loaded && !converted && loaded->w == width_ && loaded->h == height_) {
    // The one conversion: from the decoder's layout to the renderers' own
    converted = loaded->format->format == Format ? loaded : SDL_ConvertSurfaceFormat(loaded, Format, 0);
  }
  // Frees the decoder's surface unless it is the very one being kept.
  if (loaded && converted != loaded) SDL_FreeSurface(loaded);
  if (!converted) {
    warn("cannot decode " + filePath_ + (loaded ? std::string(": its size differs from its header") : ": " + std::string(SDL_GetError())) +
         "; drawn as nothing");
    // A clear surface of the promised size keeps reads bounded by width_ and height_ inside real
    // pixels.
    converted = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, Format);
    if (converted) SDL_FillRect(converted, nullptr, 0);
  }
  surface_ = converted;
  decodedVersion_ = version;
  return surface_;
}

// Touches no Texture object, so a worker can run it while the texture is used or destroyed. It
// gives null without a warning, also for a cut JPEG; the texture then stays undecoded and Decode
// reports the trouble when the pixels are needed.
SDL_Surface* Texture::DecodeFile(const std::string& file, int w, int h) {
  if (SDL_Surface* direct = DecodeJpeg(file, w, h)) return direct;
  SDL_Surface* loaded = DecodePicture(file);
  if (!loaded) return nullptr;
  if (loaded->w != w || loaded->h != h || JpegCutShort(file)) {
    SDL_FreeSurface(loaded);
    return nullptr;
  }
  if (loaded->format->format == Format) return loaded;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, Format, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

// Ownership passes only when this returns true; on false the caller still has to free the surface.
// Pixels already present are kept.
bool Texture::AdoptPixels(SDL_Surface* pixels) {
  if (!pixels || surface_ || filePath_.empty() || pixels->w != width_ || pixels->h != height_ ||
      pixels->format->format != Format) {
    return false;
  }
  surface_ = pixels;
  decodedVersion_ = version;
  return true;
}

bool Texture::DropPixels() {
  // Pixels changed since decoding exist nowhere else, and a texture without a file could not be
  // decoded again, so both are kept.
  if (filePath_.empty() || !surface_ || version != decodedVersion_) return false;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
  return true;
}

// Uses the pitch, which may include padding at the end of each row; 0 while nothing is decoded.
std::size_t Texture::pixelBytes() const {
  return surface_ ? static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(surface_->h) : 0;
}

int Texture::width() const { return width_; }
int Texture::height() const { return height_; }

Color Texture::GetPixel(int x, int y) const {
  // Tested against the stored size first, so a position outside the picture does not cause a
  // decode.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  SDL_Surface* s = surface();
  if (!s) return Color::Clear();
  SurfaceLock lock(s);
  // The pitch counts bytes, so the offset is added to a byte pointer before the cast.
  Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  // For example 0x80FF0000 gives red 1, green and blue 0, and alpha 128 / 255, about 0.5.
  return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f, (p >> 24) / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  // The surface() call comes last and must succeed before surface_ is used directly below.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !surface()) return;
  {
    SurfaceLock lock(surface_);
    auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4);
    *p = (Uint32(ToByte(c.a)) << 24) | (Uint32(ToByte(c.r)) << 16) | (Uint32(ToByte(c.g)) << 8) | ToByte(c.b);
  }
  MarkChanged();
}

}  // namespace tv
