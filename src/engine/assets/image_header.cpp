#include "engine/assets/image_header.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/platform/file_read.hpp"

namespace tv {

namespace {

struct CloseRw {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using Rw = std::unique_ptr<SDL_RWops, CloseRw>;

std::uint32_t Be16(const unsigned char* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t Be32(const unsigned char* p) { return (Be16(p) << 16) | Be16(p + 2); }
std::uint32_t Le16(const unsigned char* p) { return (std::uint32_t{p[1]} << 8) | p[0]; }
std::uint32_t Le24(const unsigned char* p) { return (std::uint32_t{p[2]} << 16) | Le16(p); }
std::uint32_t Le32(const unsigned char* p) { return (std::uint32_t{p[3]} << 24) | Le24(p); }

bool Read(SDL_RWops* rw, void* into, std::size_t n) { return SDL_RWread(rw, into, 1, n) == n; }

std::optional<PictureHeader> Sized(PictureFormat format, long long w, long long h) {
  // Sizes past what an int holds are malformed in every one of the formats
  if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
  return PictureHeader{format, static_cast<int>(w), static_cast<int>(h)};
}

// Signature, then the IHDR chunk: length, "IHDR", width, height
std::optional<PictureHeader> PngHeader(const unsigned char* head, std::size_t n) {
  if (n < 24 || std::memcmp(head + 12, "IHDR", 4) != 0) return std::nullopt;
  return Sized(PictureFormat::Png, Be32(head + 16), Be32(head + 20));
}

// Every chunk up to IEND lies within the file. libpng can spin without end on a chunk
// whose length runs past the end (a 166-byte file kept it busy for good), and a file cut
// short cannot decode whole anyway
bool PngChunksWithinFile(SDL_RWops* rw) {
  const Sint64 size = SDL_RWsize(rw);
  Sint64 at = 8;
  for (int chunks = 0; size >= 0 && chunks < 1 << 16; ++chunks) {
    unsigned char chunk[8];
    if (SDL_RWseek(rw, at, RW_SEEK_SET) < 0 || !Read(rw, chunk, 8)) return false;
    const Sint64 length = Be32(chunk);
    if (length > 0x7FFFFFFF || at + 12 + length > size) return false;
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) return true;
    at += 12 + length;
  }
  return false;
}

// The marker segments up to the first start-of-frame, which the decoder reads too
std::optional<PictureHeader> JpegHeader(SDL_RWops* rw) {
  if (SDL_RWseek(rw, 2, RW_SEEK_SET) < 0) return std::nullopt;
  for (int segments = 0; segments < 1024; ++segments) {
    // As libjpeg finds the next marker: bytes up to a 0xFF are skipped, fill bytes (0xFF)
    // too, and 0xFF 0x00 is no marker
    unsigned char c = 0;
    do {
      do {
        if (!Read(rw, &c, 1)) return std::nullopt;
      } while (c != 0xFF);
      do {
        if (!Read(rw, &c, 1)) return std::nullopt;
      } while (c == 0xFF);
    } while (c == 0);
    const int marker = c;
    if ((marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;          // end or scan before any frame
    unsigned char len[2];
    if (!Read(rw, len, 2)) return std::nullopt;
    const long length = static_cast<long>(Be16(len));
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      unsigned char sof[5];
      if (length < 7 || !Read(rw, sof, 5)) return std::nullopt;
      return Sized(PictureFormat::Jpeg, Be16(sof + 3), Be16(sof + 1));
    }
    if (SDL_RWseek(rw, length - 2, RW_SEEK_CUR) < 0) return std::nullopt;
  }
  return std::nullopt;
}

// The information header's width and height; a negative height is a top-down picture
std::optional<PictureHeader> BmpHeader(const unsigned char* head, std::size_t n) {
  if (n < 26) return std::nullopt;
  const std::uint32_t infoSize = Le32(head + 14);
  if (infoSize == 12) return Sized(PictureFormat::Bmp, Le16(head + 18), Le16(head + 20));
  if (infoSize < 40) return std::nullopt;
  const long long w = static_cast<std::int32_t>(Le32(head + 18));
  const long long h = static_cast<std::int32_t>(Le32(head + 22));
  return Sized(PictureFormat::Bmp, w, h < 0 ? -h : h);
}

// RIFF "WEBP", then the first chunk: lossy (VP8), lossless (VP8L) or extended (VP8X, whose
// canvas is what the decoder allocates)
std::optional<PictureHeader> WebpHeader(const unsigned char* head, std::size_t n) {
  if (n < 30 || std::memcmp(head + 8, "WEBP", 4) != 0) return std::nullopt;
  const unsigned char* data = head + 20;
  if (std::memcmp(head + 12, "VP8 ", 4) == 0) {
    if (data[3] != 0x9D || data[4] != 0x01 || data[5] != 0x2A) return std::nullopt;
    return Sized(PictureFormat::Webp, Le16(data + 6) & 0x3FFF, Le16(data + 8) & 0x3FFF);
  }
  if (std::memcmp(head + 12, "VP8L", 4) == 0) {
    if (data[0] != 0x2F) return std::nullopt;
    const std::uint32_t bits = Le32(data + 1);
    return Sized(PictureFormat::Webp, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
  }
  if (std::memcmp(head + 12, "VP8X", 4) == 0) {
    return Sized(PictureFormat::Webp, Le24(data + 4) + 1LL, Le24(data + 7) + 1LL);
  }
  return std::nullopt;
}

std::optional<PictureHeader> HeaderOf(SDL_RWops* rw) {
  std::array<unsigned char, 32> head{};
  const std::size_t n = SDL_RWread(rw, head.data(), 1, head.size());
  static constexpr unsigned char Png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 8 && std::memcmp(head.data(), Png, 8) == 0) return PngHeader(head.data(), n);
  if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return JpegHeader(rw);
  if (n >= 2 && head[0] == 'B' && head[1] == 'M') return BmpHeader(head.data(), n);
  if (n >= 4 && std::memcmp(head.data(), "RIFF", 4) == 0) return WebpHeader(head.data(), n);
  return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(const std::filesystem::path& file) {
  Rw rw(SDL_RWFromFile(PathUtf8(file).c_str(), "rb"));
  if (!rw) return std::nullopt;
  return HeaderOf(rw.get());
}

std::optional<PictureHeader> ReadPictureHeader(SDL_RWops* rw) { return HeaderOf(rw); }

bool ReadImageSize(const std::filesystem::path& file, int* width, int* height) {
  auto header = ReadPictureHeader(file);
  if (!header) return false;
  *width = header->width;
  *height = header->height;
  return true;
}

SDL_Surface* DecodePicture(const std::filesystem::path& file) {
  Rw rw(SDL_RWFromFile(PathUtf8(file).c_str(), "rb"));
  return rw ? DecodePicture(rw.get()) : nullptr;
}

SDL_Surface* DecodePicture(SDL_RWops* rw) {
  auto header = HeaderOf(rw);
  if (!header) {
    SDL_SetError("not a PNG, JPEG, WebP or BMP picture with a readable header");
    return nullptr;
  }
  if (header->format == PictureFormat::Png && !PngChunksWithinFile(rw)) {
    SDL_SetError("its chunks run past the end of the file (cut short or damaged)");
    return nullptr;
  }
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) < 0) return nullptr;
  switch (header->format) {
    case PictureFormat::Png:
      return IMG_LoadPNG_RW(rw);
    case PictureFormat::Jpeg:
      return IMG_LoadJPG_RW(rw);
    case PictureFormat::Bmp:
      return IMG_LoadBMP_RW(rw);
    case PictureFormat::Webp:
      return IMG_LoadWEBP_RW(rw);
  }
  return nullptr;
}

}  // namespace tv
