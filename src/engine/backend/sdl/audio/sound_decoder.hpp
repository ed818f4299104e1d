// Sound file decoders: Ogg Vorbis (libvorbisfile), Opus (libopusfile) and PCM or float WAV
// read piece by piece into interleaved float samples at the file's own rate, so a clip of
// any length is read in a few kilobytes. The mixer streams music and ambience through them
// and decodes effects whole (sdl_mixer_clips.hpp). None of them touches SDL_mixer, so a
// decode never holds the device's lock.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   std::string error;
//   auto decoder = tv::OpenSoundDecoder("/res/Audio/rain.ogg", error);
//   if (!decoder) log.Warning("audio: cannot decode ...: " + error);
//   std::size_t n = decoder->Read(buffer, 1024);   // frames; 0 at the end
//
// Invariants: format() is fixed once open, its rate within config::MinSoundRate..MaxSoundRate
// and 1..8 channels (checked where the file is opened); Read never returns more frames than
// asked for; Rewind goes back to the first sample (for a loop).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tv {

struct SoundFormat {
  int rate = 0;
  int channels = 0;
  std::uint64_t frames = 0;  // 0: unknown
};

class SoundDecoder {
 public:
  virtual ~SoundDecoder() = default;
  const SoundFormat& format() const { return format_; }
  // Interleaved frames into out (frames * channels floats); fewer only at the end
  virtual std::size_t Read(float* out, std::size_t frames) = 0;
  virtual bool Rewind() = 0;

 protected:
  SoundFormat format_;
};

// What a file holds, from its first bytes
enum class SoundKind { Wav, OggVorbis, Opus, Mp3, Flac, Unknown };
SoundKind SniffSound(const std::string& filePath);

// A decoder for WAV, Ogg Vorbis or Opus; null with the reason otherwise
std::unique_ptr<SoundDecoder> OpenSoundDecoder(const std::string& filePath, std::string& error);

// The formats each decoder reads (one file each)
std::unique_ptr<SoundDecoder> OpenWavDecoder(const std::string& filePath, std::string& error);
std::unique_ptr<SoundDecoder> OpenVorbisDecoder(const std::string& filePath, std::string& error);
std::unique_ptr<SoundDecoder> OpenOpusDecoder(const std::string& filePath, std::string& error);

// Seconds an MP3 or FLAC file plays, read from its header (decoded whole by SDL_mixer, so
// bounded before); -1 when the header does not say
double EstimateSeconds(const std::string& filePath);

// The check every decoder applies to its header: empty when the format can be played
std::string CheckSoundFormat(const SoundFormat& format);

}  // namespace tv
