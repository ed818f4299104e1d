// Textures: CPU pixels of an image, shared by pictures and cached by back ends.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   std::shared_ptr<tv::Texture> t = tv::Texture::Solid(4, 4, tv::Color::White());
//   tv::Color c = t->GetPixel(0, 0);
//   t->SetPixel(1, 1, tv::Color::Black());   // bumps version
//
// Invariants: the surface is owned and always Texture::Format, SDL_PIXELFORMAT_ARGB8888
// (one 32-bit word A, R, G, B per pixel), what renderers and the software surface use
// natively, so a picture is converted once, as it is decoded (a JPEG decodes straight
// into it, engine/assets/jpeg_decode.hpp), and uploaded as it is.
// A texture made from a file with Deferred knows its size from the file's header and
// decodes the pixels at the first surface() call, so loading a game does not decode
// pictures nobody shows; a file that then fails to decode (or a JPEG cut short, which
// decodes partly) gives one warning "assets: ..." in the log given to Deferred, and a
// file that fails gives transparent pixels of that size. Once a renderer holds its own
// copy, DropPixels() frees the decoded pixels of a file's unchanged texture; surface()
// decodes them again when needed. Pixel rows run top to bottom as in the image file.
// `version` changes whenever the pixels do; back ends key their GPU copies on pointer +
// version (decoding the same file again changes nothing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.hpp"

struct SDL_Surface;

namespace tv {

class Log;

class Texture {
 public:
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  // Creation
  static constexpr std::uint32_t Format = 0x16362004u;  // SDL_PIXELFORMAT_ARGB8888

  // Takes ownership of the surface (converted to Format when it is not); null when the
  // surface is null or cannot be converted
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string path);
  // A w x h texture of one colour; null for a size below 1
  static std::shared_ptr<Texture> Solid(int w, int h, Color c);
  // A texture of the file's pixels, decoded on first use; null for a size below 1.
  // Decoding problems are logged to log (stderr when null).
  static std::shared_ptr<Texture> Deferred(std::string filePath, std::string path, int w, int h, Log* log = nullptr);

  // Size and pixels
  int width() const;
  int height() const;
  SDL_Surface* surface() const { return surface_ ? surface_ : Decode(); }
  bool decoded() const { return surface_ != nullptr; }
  // Frees the pixels of a file's texture whose pixels are as decoded (true); a generated
  // or changed texture keeps them (false)
  bool DropPixels();
  // Bytes of decoded pixels held now
  std::size_t pixelBytes() const;

  // Decoding ahead, off the main thread (engine/assets/picture_preloader.hpp)
  // The file a deferred texture decodes ("" for others)
  const std::string& filePath() const { return filePath_; }
  // The file's pixels in Format at the size the header gave; null when that fails or the
  // file is a JPEG cut short (the main thread's decode then reports it). Any thread.
  static SDL_Surface* DecodeFile(const std::string& file, int w, int h);
  // Takes pixels decoded ahead when this texture has none yet and they fit (true); the
  // caller frees them otherwise. Main thread.
  bool AdoptPixels(SDL_Surface* pixels);

  // Renderer copies made from these pixels that are alive (back ends count them), so
  // nobody decodes ahead what a renderer already holds
  int rendererCopies = 0;
  // x from the left, y from the top row; outside the texture: Color::Clear()
  Color GetPixel(int x, int y) const;
  // Ignored outside the texture
  void SetPixel(int x, int y, Color c);
  // Call after writing to surface() directly
  void MarkChanged() { ++version; }

  // Identity
  std::string path;  // resource id it came from (empty for generated textures)
  std::uint64_t version = 1;

 private:
  explicit Texture(SDL_Surface* surface);
  Texture(std::string filePath, int w, int h) : surface_(nullptr), width_(w), height_(h), filePath_(std::move(filePath)) {}
  SDL_Surface* Decode() const;

  mutable SDL_Surface* surface_;
  int width_;
  int height_;
  std::string filePath_;  // the file a deferred texture decodes
  mutable std::uint64_t decodedVersion_ = 0;  // version when the file was last decoded
  Log* log_ = nullptr;    // where a deferred decode reports problems
};

}  // namespace tv
