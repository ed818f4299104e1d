// How long an MP3 or FLAC file plays, from its header, before SDL_mixer decodes it whole:
// FLAC's stream info gives its sample count; an MP3's first frame gives its bit rate (an
// estimate for a file of varying rate, checked again after the decode)
#include <cstdio>
#include <cstring>

#include "engine/backend/sdl/audio/sound_decoder.hpp"
#include "engine/platform/file_read.hpp"

namespace tv {
namespace {

double FlacSeconds(const unsigned char* h, std::size_t n) {
  // "fLaC", then the first metadata block, the stream info: 4 bytes of block header, 10 bytes
  // of block and frame sizes, then rate (20 bits), channels, bits, samples (36 bits)
  if (n < 8 + 18) return -1;
  const unsigned char* s = h + 8;
  const unsigned rate = (s[10] << 12) | (s[11] << 4) | (s[12] >> 4);
  const unsigned long long samples = (static_cast<unsigned long long>(s[13] & 0x0F) << 32) |
                                     (static_cast<unsigned long long>(s[14]) << 24) | (s[15] << 16) | (s[16] << 8) | s[17];
  if (rate == 0 || samples == 0) return -1;
  return static_cast<double>(samples) / rate;
}

double Mp3Seconds(std::FILE* f, long size) {
  unsigned char h[10];
  long at = 0;
  if (std::fread(h, 1, 10, f) == 10 && std::memcmp(h, "ID3", 3) == 0) {
    at = 10 + ((h[6] & 0x7F) << 21 | (h[7] & 0x7F) << 14 | (h[8] & 0x7F) << 7 | (h[9] & 0x7F));
  }
  // Kilobits a second of layer III by index, MPEG-1 and MPEG-2/2.5
  static const int Mpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int Mpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
  unsigned char buf[4096];
  if (std::fseek(f, at, SEEK_SET) != 0) return -1;
  std::size_t n = std::fread(buf, 1, sizeof buf, f);
  for (std::size_t i = 0; i + 4 <= n; ++i) {
    if (buf[i] != 0xFF || (buf[i + 1] & 0xE0) != 0xE0) continue;
    const int version = (buf[i + 1] >> 3) & 3;  // 3: MPEG-1
    const int index = buf[i + 2] >> 4;
    const int kbps = version == 3 ? Mpeg1[index] : Mpeg2[index];
    if (kbps == 0 || version == 1) continue;
    return static_cast<double>(size - at - static_cast<long>(i)) * 8 / (kbps * 1000.0);
  }
  return -1;
}

}  // namespace

double EstimateSeconds(const std::string& filePath) {
  std::FILE* f = OpenFile(Utf8Path(filePath), "rb");
  if (!f) return -1;
  double seconds = -1;
  unsigned char head[64] = {};
  std::size_t n = std::fread(head, 1, sizeof head, f);
  if (n >= 4 && std::memcmp(head, "fLaC", 4) == 0) {
    seconds = FlacSeconds(head, n);
  } else if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    std::rewind(f);
    seconds = Mp3Seconds(f, size);
  }
  std::fclose(f);
  return seconds;
}

}  // namespace tv
