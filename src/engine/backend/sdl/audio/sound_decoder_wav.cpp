// WAV: integer PCM of 8 to 32 bits and 32/64-bit float, plain or in the extensible header;
// compressed WAV encodings are refused with their code
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/audio/sound_decoder.hpp"
#include "engine/platform/file_read.hpp"

namespace tv {
namespace {

// The top byte is widened to unsigned before its shift, since as an int a value of 0x80 or more
// would reach the sign bit. Bytes 44 AC 00 00 give 44100.
std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Open must succeed before Read or Rewind is called: both work from the file handle and the layout
// it finds.
class WavDecoder : public SoundDecoder {
 public:
  ~WavDecoder() override {
    if (file_) std::fclose(file_);
  }

  // Walks the chunks from byte 12, takes the format from "fmt " and stops at the first "data".
  // After a failure the handle stays open until the destructor closes it.
  bool Open(const std::string& filePath, std::string& error) {
    file_ = OpenFile(Utf8Path(filePath), "rb");
    if (!file_ || std::fseek(file_, 0, SEEK_END) != 0) {
      error = "cannot open the file";
      return false;
    }
    const long size = std::ftell(file_);
    unsigned char head[12];
    if (size < 12 || !ReadAt(0, head, 12)) return Fail(error, "a WAV file cut short");
    bool haveFormat = false;
    long offset = 12;
    while (offset + 8 <= size) {
      unsigned char chunk[8];
      if (!ReadAt(offset, chunk, 8)) break;
      const std::uint32_t chunkSize = Le32(chunk + 4);
      if (std::memcmp(chunk, "fmt ", 4) == 0) {
        unsigned char fmt[40] = {};
        // The fields up to the bit depth need 16 bytes; anything past the 40-byte buffer is
        // ignored.
        std::size_t want = std::min<std::uint32_t>(chunkSize, 40);
        if (want < 16 || !ReadAt(offset + 8, fmt, want)) return Fail(error, "a damaged WAV format chunk");
        encoding_ = Le16(fmt);
        // The sub-format starts at byte 24, so its first two bytes are there only when at least 26
        // were read.
        if (encoding_ == 0xFFFE && want >= 26) encoding_ = Le16(fmt + 24);  // the extensible header's sub-format
        format_.channels = Le16(fmt + 2);
        // Capped so that the cast cannot turn a huge rate into a negative int.
        format_.rate = static_cast<int>(std::min<std::uint32_t>(Le32(fmt + 4), 0x7FFFFFFF));
        bits_ = Le16(fmt + 14);
        haveFormat = true;
      } else if (std::memcmp(chunk, "data", 4) == 0) {
        if (!haveFormat) return Fail(error, "a WAV file without a format before its data");
        dataStart_ = offset + 8;
        // A header may claim more than the file holds: a claim of 5000 bytes with 1000 left after
        // dataStart_ counts as 1000.
        dataBytes_ = std::min<std::uint64_t>(chunkSize, static_cast<std::uint64_t>(size - dataStart_));
        break;
      }
      // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
      offset += 8 + static_cast<long>(chunkSize) + static_cast<long>(chunkSize & 1);
    }
    if (!haveFormat || dataStart_ == 0) return Fail(error, "a WAV file without format or data");
    const bool integer = encoding_ == 1 && (bits_ == 8 || bits_ == 16 || bits_ == 24 || bits_ == 32);
    const bool floating = encoding_ == 3 && (bits_ == 32 || bits_ == 64);
    if (!integer && !floating) {
      return Fail(error, "WAV encoding " + std::to_string(encoding_) + " at " + std::to_string(bits_) +
                             " bits (plays: integer PCM, float)");
    }
    error = CheckSoundFormat(format_);
    if (!error.empty()) return false;
    frameBytes_ = static_cast<std::size_t>(format_.channels) * (bits_ / 8);
    // The division drops a partial last frame: at 6 bytes a frame (24-bit stereo), 6004 bytes make
    // 1000 frames.
    format_.frames = dataBytes_ / frameBytes_;
    // The chunk walk left the file position elsewhere, so this puts it on the first sample.
    return Rewind();
  }

  std::size_t Read(float* out, std::size_t frames) override {
    // Stops at the end of the data chunk, or chunks stored after it would be played as sound.
    frames = std::min<std::uint64_t>(frames, format_.frames - position_);
    bytes_.resize(frames * frameBytes_);
    std::size_t got = std::fread(bytes_.data(), frameBytes_, frames, file_);
    position_ += got;
    const unsigned char* p = bytes_.data();
    const std::size_t samples = got * static_cast<std::size_t>(format_.channels);
    for (std::size_t i = 0; i < samples; ++i, p += bits_ / 8) out[i] = Sample(p);
    return got;
  }

  bool Rewind() override {
    position_ = 0;
    return std::fseek(file_, dataStart_, SEEK_SET) == 0;
  }

 private:
  bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
  }
  bool ReadAt(long offset, unsigned char* out, std::size_t n) {
    return std::fseek(file_, offset, SEEK_SET) == 0 && std::fread(out, 1, n, file_) == n;
  }
  float Sample(const unsigned char* p) const {
    if (encoding_ == 3) {
      if (bits_ == 32) {
        float f;
        std::memcpy(&f, p, 4);  // little-endian hosts only, as every target is
        return f;
      }
      double d;
      std::memcpy(&d, p, 8);
      return static_cast<float>(d);
    }
    switch (bits_) {
      case 8:
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 about 0.992.
        return (p[0] - 128) / 128.0f;
      case 16:
        return static_cast<std::int16_t>(Le16(p)) / 32768.0f;
      case 24: {
        // The three bytes go to the top of the word so that the sign lands in bit 31; the shift
        // back by 8 then carries it down. FF FF FF becomes 0xFFFFFF00, then -1.
        auto v = static_cast<std::int32_t>((std::uint32_t{p[0]} << 8) | (std::uint32_t{p[1]} << 16) |
                                           (std::uint32_t{p[2]} << 24));
        return static_cast<float>(v >> 8) / 8388608.0f;
      }
      default:
        return static_cast<float>(static_cast<std::int32_t>(Le32(p))) / 2147483648.0f;
    }
  }

  std::FILE* file_ = nullptr;
  int encoding_ = 0;
  int bits_ = 0;
  long dataStart_ = 0;
  std::uint64_t dataBytes_ = 0;
  std::size_t frameBytes_ = 0;
  // Counted in frames, not bytes or single samples.
  std::uint64_t position_ = 0;
  std::vector<unsigned char> bytes_;
};

}  // namespace

std::unique_ptr<SoundDecoder> OpenWavDecoder(const std::string& filePath, std::string& error) {
  auto decoder = std::make_unique<WavDecoder>();
  if (!decoder->Open(filePath, error)) return nullptr;
  return decoder;
}

}  // namespace tv
