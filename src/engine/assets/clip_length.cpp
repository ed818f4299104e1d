/*
 * Works out how long a WAV or Ogg file plays from a few small reads. ProbeClipLength checks the
 * first 12 bytes and passes the open stream to WavLength or OggLength, which fetch what they need
 * through ReadAt. Each gives 0 when something it needs is missing.
 */
#include "engine/assets/clip_length.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace tv {

namespace {

std::uint32_t Le32(const unsigned char* p) {
  // The top byte is widened to unsigned first, as shifting a value of 128 or more by 24 doesn't
  // fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint64_t Le64(const unsigned char* p) { return Le32(p) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32); }

// May return fewer bytes than asked for near the end of the file, so callers check the size before
// using the data.
std::vector<unsigned char> ReadAt(std::ifstream& in, std::uint64_t offset, std::size_t count) {
  std::vector<unsigned char> buf(count);
  // An earlier short read leaves the stream in a failed state, in which the following read would
  // fail too.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(count));
  buf.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return buf;
}

// Walks the chunks that follow the 12-byte RIFF header. The byte rate must have been seen before
// the data chunk. For example, 352800 data bytes at 176400 bytes per second give 2 seconds.
double WavLength(std::ifstream& in, std::uint64_t size) {
  std::uint32_t byteRate = 0;
  std::uint64_t offset = 12;
  while (offset + 8 <= size) {
    auto head = ReadAt(in, offset, 8);
    if (head.size() < 8) return 0;
    std::uint32_t chunkSize = Le32(head.data() + 4);
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      auto fmt = ReadAt(in, offset + 8, 16);
      if (fmt.size() < 16) return 0;
      byteRate = Le32(fmt.data() + 8);
    } else if (std::memcmp(head.data(), "data", 4) == 0) {
      if (byteRate == 0) return 0;
      // The header may claim more data than the file holds, so the size is capped at what is left
      // after the chunk's 8-byte header.
      std::uint64_t dataSize = std::min<std::uint64_t>(chunkSize, size - offset - 8);
      return static_cast<double>(dataSize) / byteRate;
    }
    offset += 8 + chunkSize + (chunkSize & 1);
  }
  return 0;
}

double OggLength(std::ifstream& in, std::uint64_t size) {
  // First page: the codec's identification header
  auto first = ReadAt(in, 0, 27 + 255 + 64);
  if (first.size() < 28) return 0;
  // Byte 26 counts the segment table entries that follow the 27-byte page header; the payload
  // starts after them. The 19 bytes required next cover the fields read below for both codecs.
  std::size_t body = 27 + first[26];
  if (body + 19 > first.size()) return 0;
  const unsigned char* id = first.data() + body;
  double rate = 0;
  std::uint64_t preSkip = 0;
  if (std::memcmp(id, "\x01vorbis", 7) == 0) {
    rate = Le32(id + 12);
  } else if (std::memcmp(id, "OpusHead", 8) == 0) {
    rate = 48000;  // Opus granules always count 48 kHz samples
    preSkip = Le16(id + 10);
  }
  if (rate <= 0) return 0;
  // Last page: the granule position of the final sample
  std::uint64_t tail = std::min<std::uint64_t>(size, 65536 + 27);
  auto buf = ReadAt(in, size - tail, static_cast<std::size_t>(tail));
  // Searches backwards for the last page, starting where a full 27-byte header still fits: in a
  // 100-byte buffer the first position tested is 73.
  for (std::size_t i = buf.size() >= 27 ? buf.size() - 27 + 1 : 0; i-- > 0;) {
    if (std::memcmp(buf.data() + i, "OggS", 4) != 0) continue;
    std::uint64_t granule = Le64(buf.data() + i + 6);
    if (granule == ~std::uint64_t{0}) continue;  // page with no finished packet
    if (granule <= preSkip) return 0;
    // For Opus, a granule of 96312 with 312 samples to skip leaves 96000, which at 48000 per
    // second is 2 seconds.
    return static_cast<double>(granule - preSkip) / rate;
  }
  return 0;
}

}  // namespace

double ProbeClipLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  in.seekg(0, std::ios::end);
  std::streamoff end = in.tellg();
  // Also catches a failed tellg, which returns -1.
  if (end < 12) return 0;
  auto size = static_cast<std::uint64_t>(end);
  auto magic = ReadAt(in, 0, 12);
  if (magic.size() < 12) return 0;
  if (std::memcmp(magic.data(), "RIFF", 4) == 0 && std::memcmp(magic.data() + 8, "WAVE", 4) == 0) {
    return WavLength(in, size);
  }
  if (std::memcmp(magic.data(), "OggS", 4) == 0) return OggLength(in, size);
  return 0;
}

}  // namespace tv
