/*
 * Tells a sound file's format from its first 64 bytes, whatever its name ends in, and opens the
 * decoder that reads it. The sniffing closes the file again, so the chosen decoder opens it anew
 * from the path. The decoders pass their header's values to CheckSoundFormat, and a non-empty
 * answer refuses the file.
 */
#include "engine/backend/sdl/audio/sound_decoder.hpp"

#include <cstdio>
#include <cstring>

#include "engine/config.hpp"
#include "engine/platform/file_read.hpp"

namespace tv {

SoundKind SniffSound(const std::string& filePath) {
  unsigned char head[64] = {};
  std::FILE* f = OpenFile(Utf8Path(filePath), "rb");
  if (!f) return SoundKind::Unknown;
  std::size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (n >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) return SoundKind::Wav;
  if (n >= 4 && std::memcmp(head, "fLaC", 4) == 0) return SoundKind::Flac;
  if (n >= 28 && std::memcmp(head, "OggS", 4) == 0) {
    // The first page holds the codec's identification packet after its segment table
    std::size_t body = 27 + head[26];
    // With one segment head[26] is 1 and the packet starts at byte 28. A table of 255 would put it
    // at 282, past what was read, and the bound rejects it.
    if (body + 8 <= n && std::memcmp(head + body, "\x01vorbis", 7) == 0) return SoundKind::OggVorbis;
    if (body + 8 <= n && std::memcmp(head + body, "OpusHead", 8) == 0) return SoundKind::Opus;
    return SoundKind::Unknown;
  }
  if (n >= 3 && std::memcmp(head, "ID3", 3) == 0) return SoundKind::Mp3;
  // An MP3 without a tag starts with a frame header, whose first 11 bits are set: 0xFF 0xFB
  // passes.
  if (n >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) return SoundKind::Mp3;
  return SoundKind::Unknown;
}

std::string CheckSoundFormat(const SoundFormat& format) {
  if (format.rate < config::MinSoundRate || format.rate > config::MaxSoundRate) {
    return "a sample rate of " + std::to_string(format.rate) + " Hz (outside " + std::to_string(config::MinSoundRate) +
           "–" + std::to_string(config::MaxSoundRate) + ")";
  }
  if (format.channels < 1 || format.channels > 8) return std::to_string(format.channels) + " channels (1 to 8 play)";
  return {};
}

std::unique_ptr<SoundDecoder> OpenSoundDecoder(const std::string& filePath, std::string& error) {
  switch (SniffSound(filePath)) {
    case SoundKind::Wav:
      return OpenWavDecoder(filePath, error);
    case SoundKind::OggVorbis:
      return OpenVorbisDecoder(filePath, error);
    case SoundKind::Opus:
      return OpenOpusDecoder(filePath, error);
    case SoundKind::Mp3:
    case SoundKind::Flac:
      // SdlMixer::Prepare sends these two kinds to SDL_mixer instead.
      error = "MP3 and FLAC are decoded whole";
      return nullptr;
    case SoundKind::Unknown:
      error = "not a WAV, Ogg Vorbis, Opus, MP3 or FLAC file";
      return nullptr;
  }
  return nullptr;
}

}  // namespace tv
