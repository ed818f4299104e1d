#include "engine/assets/jpeg_decode.hpp"

#include <SDL.h>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "engine/assets/texture.hpp"
#include "engine/platform/file_read.hpp"

namespace tv {
namespace {

// Errors leave through longjmp; messages and warnings are counted, never printed
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf exit;
};

void OnError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->exit, 1); }
void OnMessage(j_common_ptr) {}

// A JPEG ends with its end-of-image marker within the last bytes (see JpegCutShort)
bool EndsWithMarker(const std::string& bytes) {
  std::size_t from = bytes.size() > 64 ? bytes.size() - 64 : 0;
  for (std::size_t i = from; i + 1 < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) == 0xFF && static_cast<unsigned char>(bytes[i + 1]) == 0xD9) return true;
  }
  return false;
}

// The four bytes of one Texture::Format pixel in memory order
constexpr J_COLOR_SPACE TextureColorSpace = SDL_BYTEORDER == SDL_LIL_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// libjpeg's part, with no C++ object alive in it: errors leave through longjmp
SDL_Surface* DecodeBytes(const unsigned char* data, unsigned long size, int w, int h) {
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = OnMessage;
  SDL_Surface* volatile surface = nullptr;
  if (setjmp(errors.exit)) {
    jpeg_destroy_decompress(&cinfo);
    SDL_FreeSurface(surface);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  bool usable = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && static_cast<int>(cinfo.image_width) == w &&
                static_cast<int>(cinfo.image_height) == h &&
                ((cinfo.jpeg_color_space == JCS_YCbCr && cinfo.num_components == 3) ||
                 (cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1));
  if (usable) {
    cinfo.out_color_space = TextureColorSpace;
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, Texture::Format);
  }
  if (!surface) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  jpeg_start_decompress(&cinfo);
  auto* pixels = static_cast<unsigned char*>(surface->pixels);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels + static_cast<std::ptrdiff_t>(cinfo.output_scanline) * surface->pitch;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  // A warning (corrupt data, data missing) means SDL_image's own decode, which reports it
  bool clean = errors.base.num_warnings == 0;
  jpeg_destroy_decompress(&cinfo);
  if (clean) return surface;
  SDL_FreeSurface(surface);
  return nullptr;
}

}  // namespace

SDL_Surface* DecodeJpeg(const std::string& file, int w, int h) {
  std::string bytes, error;
  if (!ReadWholeFile(Utf8Path(file), &bytes, &error) || bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
      static_cast<unsigned char>(bytes[1]) != 0xD8 || !EndsWithMarker(bytes)) {
    return nullptr;
  }
  return DecodeBytes(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()), w, h);
}

}  // namespace tv
