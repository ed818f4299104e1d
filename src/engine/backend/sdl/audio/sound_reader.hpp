// What the mixer's voices read: sound at the device's format (signed 16-bit, the device's
// rate and channels), either from a clip decoded whole and shared (effects) or streamed
// from its file through a decoder and SDL's converter (music, ambience, voice).
//
//   auto clip = tv::DecodeWhole(path, spec, config::MaxDecodedClipBytes, error);  // effects
//   auto reader = tv::ReadClip(clip, /*loop=*/false);
//   auto stream = tv::StreamFile(path, spec, /*loop=*/true, error);             // music
//   std::size_t n = stream->Read(samples, frames);   // fewer than asked: it has ended
//
// Readers are made and destroyed on one thread and read on another (the device's), never
// both at once. A looping reader starts again at its end without a gap; one that yields
// nothing over a whole pass ends instead of spinning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

struct DeviceSpec {
  int rate = 44100;
  int channels = 2;
};

// A clip decoded whole at the device's format
struct DecodedClip {
  std::vector<std::int16_t> samples;
  std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
};

class SoundReader {
 public:
  virtual ~SoundReader() = default;
  // Interleaved frames at the device's format; fewer than asked once the sound has ended
  virtual std::size_t Read(std::int16_t* out, std::size_t frames) = 0;
};

// Decodes a WAV, Ogg Vorbis or Opus file whole; null with the reason past maxBytes (known
// from the header where it says its length, else found while decoding) or when it cannot
std::shared_ptr<const DecodedClip> DecodeWhole(const std::string& filePath, const DeviceSpec& spec, std::size_t maxBytes,
                                               std::string& error);
std::unique_ptr<SoundReader> ReadClip(std::shared_ptr<const DecodedClip> clip, int channels, bool loop);
// Opens the file for streaming (headers read now, samples as they are mixed)
std::unique_ptr<SoundReader> StreamFile(const std::string& filePath, const DeviceSpec& spec, bool loop,
                                        std::string& error);

}  // namespace tv
