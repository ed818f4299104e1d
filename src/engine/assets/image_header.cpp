/*
 * Finds a picture's width and height from its first bytes. ReadImageSize peeks at the opening byte
 * and hands the stream, still at offset 0, to the PNG or JPEG parser, which checks the signature
 * itself. Both parsers write the two results only just before returning true, so a failed call
 * leaves the caller's variables untouched.
 */
#include "engine/assets/image_header.hpp"

#include <array>
#include <cstdint>
#include <fstream>

namespace tv {

namespace {

constexpr int MaxSide = 1 << 15;

// Big-endian: 00 00 07 80 gives 1920. Each byte is widened before its shift, because p[0] << 24 in
// plain int could reach the sign bit.
std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool Plausible(long w, long h) { return w > 0 && h > 0 && w <= MaxSide && h <= MaxSide; }

bool PngSize(std::ifstream& in, int* width, int* height) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int i = 0; i < 8; ++i) {
    if (head[static_cast<std::size_t>(i)] != Signature[i]) return false;
  }
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
  // A value with the top bit set is refused whatever the size of long: it turns negative in 32
  // bits and exceeds MaxSide in 64.
  long w = static_cast<long>(Be32(&head[16]));
  long h = static_cast<long>(Be32(&head[20]));
  if (!Plausible(w, h)) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

bool JpegSize(std::ifstream& in, int* width, int* height) {
  unsigned char soi[2];
  if (!in.read(reinterpret_cast<char*>(soi), 2) || soi[0] != 0xFF || soi[1] != 0xD8) return false;
  // Walk the marker segments up to the first start-of-frame
  for (int segments = 0; segments < 256; ++segments) {
    int c = in.get();
    while (c == 0xFF) c = in.get();  // fill bytes
    if (c == EOF) return false;
    const int marker = c;
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return false;  // end of image or scan before any frame
    unsigned char len[2];
    if (!in.read(reinterpret_cast<char*>(len), 2)) return false;
    const int length = (len[0] << 8) | len[1];
    // The length counts its own two bytes; a smaller value would make the seek below go backwards.
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Precision, then height before width: 08 04 38 07 80 is 1920 x 1080.
      unsigned char sof[5];
      if (length < 7 || !in.read(reinterpret_cast<char*>(sof), 5)) return false;
      long h = (sof[1] << 8) | sof[2];
      long w = (sof[3] << 8) | sof[4];
      if (!Plausible(w, h)) return false;
      *width = static_cast<int>(w);
      *height = static_cast<int>(h);
      return true;
    }
    in.seekg(length - 2, std::ios::cur);
    if (!in) return false;
  }
  return false;
}

}  // namespace

bool ReadImageSize(const std::filesystem::path& file, int* width, int* height) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  int first = in.peek();
  if (first == 0x89) return PngSize(in, width, height);
  if (first == 0xFF) return JpegSize(in, width, height);
  return false;
}

}  // namespace tv
