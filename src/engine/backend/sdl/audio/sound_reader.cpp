/*
 * Delivers sound as interleaved 16-bit frames, either converted on the fly from a decoder or
 * copied out of a clip already in memory. The streaming reader pulls float blocks from its
 * decoder, pushes them through an SDL audio stream and hands out what comes back. Decoding a whole
 * clip runs that same reader without looping until it gives a short block, then trims the result.
 * The clip reader only walks the shared samples with a position of its own.
 */
#include "engine/backend/sdl/audio/sound_reader.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/audio/sound_decoder.hpp"

namespace tv {
namespace {

constexpr std::size_t BlockFrames = 2048;

// A decoder's samples converted to the device's format by SDL's audio stream
class StreamReader : public SoundReader {
 public:
  // SDL may refuse the conversion and leave stream_ null, so valid() has to be checked before the
  // first Read.
  StreamReader(std::unique_ptr<SoundDecoder> decoder, const DeviceSpec& spec, bool loop)
      : decoder_(std::move(decoder)), spec_(spec), loop_(loop) {
    const SoundFormat& f = decoder_->format();
    stream_ = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(f.channels), f.rate, AUDIO_S16SYS,
                                 static_cast<Uint8>(spec.channels), spec.rate);
    block_.resize(BlockFrames * static_cast<std::size_t>(f.channels));
  }
  ~StreamReader() override {
    if (stream_) SDL_FreeAudioStream(stream_);
  }
  bool valid() const { return stream_ != nullptr; }

  std::size_t Read(std::int16_t* out, std::size_t frames) override {
    const int frameBytes = spec_.channels * static_cast<int>(sizeof(std::int16_t));
    // SDL counts the stream in bytes: 512 stereo frames are 512 * 4 = 2048.
    const int want = static_cast<int>(frames) * frameBytes;
    while (!ended_ && SDL_AudioStreamAvailable(stream_) < want) Feed();
    int got = SDL_AudioStreamGet(stream_, out, want);
    return got > 0 ? static_cast<std::size_t>(got / frameBytes) : 0;
  }

 private:
  // Each call does one thing: passes a block on, rewinds for another pass, or ends the sound. Read
  // repeats it until enough converted bytes wait or ended_ is set.
  void Feed() {
    std::size_t n = decoder_->Read(block_.data(), BlockFrames);
    if (n > 0) {
      passFrames_ += n;
      SDL_AudioStreamPut(stream_, block_.data(), static_cast<int>(n * static_cast<std::size_t>(decoder_->format().channels) * sizeof(float)));
      return;
    }
    // The end: again from the start, unless a whole pass gave nothing
    if (loop_ && passFrames_ > 0 && decoder_->Rewind()) {
      // Each pass has to prove anew that it yields sound; otherwise a decoder that rewinds but
      // then gives nothing would keep Read looping forever.
      passFrames_ = 0;
      return;
    }
    // SDL's resampler keeps its last input back even through a flush: silence pushes it out
    std::fill(block_.begin(), block_.end(), 0.0f);
    SDL_AudioStreamPut(stream_, block_.data(), static_cast<int>(block_.size() * sizeof(float)));
    SDL_AudioStreamFlush(stream_);
    // Stops further feeding only; later Reads still draw what the stream holds.
    ended_ = true;
  }

  std::unique_ptr<SoundDecoder> decoder_;
  DeviceSpec spec_;
  bool loop_;
  SDL_AudioStream* stream_ = nullptr;
  std::vector<float> block_;
  std::uint64_t passFrames_ = 0;
  bool ended_ = false;
};

// Several readers can play one clip at once: the samples are shared and const, and the shared
// pointer keeps them alive while any reader needs them.
class ClipReader : public SoundReader {
 public:
  ClipReader(std::shared_ptr<const DecodedClip> clip, int channels, bool loop)
      : clip_(std::move(clip)), channels_(static_cast<std::size_t>(channels)), loop_(loop) {}

  std::size_t Read(std::int16_t* out, std::size_t frames) override {
    const std::size_t total = clip_->samples.size() / channels_;
    std::size_t done = 0;
    // The test on total ends an empty clip at once, which would otherwise loop without progress.
    while (done < frames && total > 0) {
      if (position_ == total) {
        if (!loop_) break;
        position_ = 0;
      }
      // Copies up to the nearer of the request's end and the clip's end. A looping clip of 3
      // frames asked for 8 copies 3, 3 and 2, and leaves position_ at 2.
      std::size_t n = std::min(frames - done, total - position_);
      std::copy_n(clip_->samples.data() + position_ * channels_, n * channels_, out + done * channels_);
      position_ += n;
      done += n;
    }
    return done;
  }

 private:
  std::shared_ptr<const DecodedClip> clip_;
  std::size_t channels_;
  bool loop_;
  std::size_t position_ = 0;
};

// Rounds up, so one byte over 1 MB reads as 2 MB.
std::string Megabytes(std::size_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

}  // namespace

std::unique_ptr<SoundReader> StreamFile(const std::string& filePath, const DeviceSpec& spec, bool loop,
                                        std::string& error) {
  auto decoder = OpenSoundDecoder(filePath, error);
  if (!decoder) return nullptr;
  auto reader = std::make_unique<StreamReader>(std::move(decoder), spec, loop);
  if (!reader->valid()) {
    error = std::string("no conversion to the device's format (") + SDL_GetError() + ")";
    return nullptr;
  }
  return reader;
}

std::shared_ptr<const DecodedClip> DecodeWhole(const std::string& filePath, const DeviceSpec& spec, std::size_t maxBytes,
                                               std::string& error) {
  auto decoder = OpenSoundDecoder(filePath, error);
  if (!decoder) return nullptr;
  // A copy, because the decoder is moved into the reader below while the format is still needed
  // after the loop.
  const SoundFormat format = decoder->format();
  const std::size_t frameBytes = static_cast<std::size_t>(spec.channels) * sizeof(std::int16_t);
  // What the header promises, at the device's rate
  const double expected = static_cast<double>(format.frames) * spec.rate / format.rate * static_cast<double>(frameBytes);
  const std::string limit = "; a sound decoded whole may take " + Megabytes(maxBytes) + " (play it as music or ambience)";
  // Refuses a long file before decoding it. 441000 stereo frames at 44100 Hz become 480000 at
  // 48000 Hz, or 1920000 bytes. A frame count of 0 passes here and is left to the check in the
  // loop.
  if (expected > static_cast<double>(maxBytes)) {
    error = "it decodes to " + Megabytes(static_cast<std::size_t>(std::min(expected, 1e18))) + limit;
    return nullptr;
  }
  StreamReader reader(std::move(decoder), spec, false);
  if (!reader.valid()) {
    error = std::string("no conversion to the device's format (") + SDL_GetError() + ")";
    return nullptr;
  }
  auto clip = std::make_shared<DecodedClip>();
  clip->samples.reserve(static_cast<std::size_t>(expected) / sizeof(std::int16_t) + 64);
  std::vector<std::int16_t> block(BlockFrames * static_cast<std::size_t>(spec.channels));
  for (;;) {
    std::size_t n = reader.Read(block.data(), BlockFrames);
    clip->samples.insert(clip->samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n * static_cast<std::size_t>(spec.channels)));
    // Catches a sound longer than its header says; the clip overshoots the limit by one block at
    // most before it is dropped.
    if (clip->bytes() > maxBytes) {
      error = "it decodes to more than " + Megabytes(maxBytes) + limit;
      return nullptr;
    }
    if (n < BlockFrames) break;
  }
  // Without the silence that pushed the resampler's tail out
  const auto length = static_cast<std::size_t>(std::llround(static_cast<double>(format.frames) * spec.rate / format.rate));
  // Only ever shortens the clip. With a frame count of 0 there is no length to cut to, so the
  // added silence stays.
  if (format.frames > 0) clip->samples.resize(std::min(clip->samples.size(), length * static_cast<std::size_t>(spec.channels)));
  clip->samples.shrink_to_fit();
  return clip;
}

std::unique_ptr<SoundReader> ReadClip(std::shared_ptr<const DecodedClip> clip, int channels, bool loop) {
  // At least one channel, since the reader divides the sample count by it.
  return std::make_unique<ClipReader>(std::move(clip), std::max(channels, 1), loop);
}

}  // namespace tv
