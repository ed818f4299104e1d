#include "engine/assets/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tv {

namespace {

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

}  // namespace

Texture::Texture(SDL_Surface* surface) : surface_(surface), width_(surface->w), height_(surface->h) {}

Texture::~Texture() { SDL_FreeSurface(surface_); }

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string path) {
  if (!surface) return nullptr;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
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
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)));
  return FromSurface(s, {});
}

std::shared_ptr<Texture> Texture::Deferred(std::string filePath, std::string path, int w, int h) {
  if (w < 1 || h < 1) return nullptr;
  std::shared_ptr<Texture> t(new Texture(std::move(filePath), w, h));
  t->path = std::move(path);
  return t;
}

SDL_Surface* Texture::Decode() const {
  SDL_Surface* loaded = IMG_Load(filePath_.c_str());
  SDL_Surface* converted = nullptr;
  // The header promised this size; anything else would break pictures cut from it
  if (loaded && loaded->w == width_ && loaded->h == height_) {
    converted = loaded->format->format == SDL_PIXELFORMAT_RGBA32
                    ? loaded
                    : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  }
  if (loaded && converted != loaded) SDL_FreeSurface(loaded);
  if (!converted) {
    std::fprintf(stderr, "warning: assets: cannot decode %s; drawn transparent\n", filePath_.c_str());
    converted = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (converted) SDL_FillRect(converted, nullptr, 0);
  }
  surface_ = converted;
  return surface_;
}

int Texture::width() const { return width_; }
int Texture::height() const { return height_; }

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  SDL_Surface* s = surface();
  if (!s) return Color::Clear();
  SurfaceLock lock(s);
  const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !surface()) return;
  {
    SurfaceLock lock(surface_);
    auto* p = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
  }
  MarkChanged();
}

}  // namespace tv
