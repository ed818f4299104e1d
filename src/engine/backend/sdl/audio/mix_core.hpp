// The mixing of every sound the SDL mixer plays: voices (a reader, its level and its fade
// envelope) summed into the device's 16-bit buffer, with saturation. A voice's level is what
// it is set to, from its first sample and whatever its fade is doing: a fade moves only an
// envelope between 0 and 1 that multiplies the level, and a level changed during a fade
// takes effect at once (smoothed over config::LevelRampSeconds to avoid a click).
//
//   tv::MixCore core({44100, 2});
//   core.Add(id, std::move(reader), 0.3f, /*fadeSeconds=*/1.0f);  // device locked
//   core.Mix(buffer, frames);                                     // the device's callback
//   core.SetLevel(id, 0); core.FadeOut(id, 1.0f);
//   for (auto& r : core.TakeRetired()) ...;                       // free outside the lock
//
// Not thread-safe by itself: the SDL mixer calls it with the audio device locked, and the
// device calls Mix with it locked. Mix never frees a reader (ended ones are retired for the
// owner to free) and allocates only when a buffer grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/sdl/audio/sound_reader.hpp"

namespace tv {

class MixCore {
 public:
  explicit MixCore(DeviceSpec spec) : spec_(spec) {}

  // Voices
  void Add(std::uint64_t id, std::unique_ptr<SoundReader> reader, float level, float fadeSeconds);
  void SetLevel(std::uint64_t id, float level);
  // Fades the voice out over the seconds and ends it; 0 ends it at once
  void FadeOut(std::uint64_t id, float seconds);
  void Remove(std::uint64_t id);
  void RemoveAll();

  // State
  bool Sounding(std::uint64_t id) const;
  // The level set (0..1), or -1 for a voice that is not sounding
  float Level(std::uint64_t id) const;
  // Level times envelope now: what the voice's samples are multiplied by
  float Gain(std::uint64_t id) const;
  std::size_t voiceCount() const { return voices_.size(); }

  // The device's callback: adds frames of every voice into out
  void Mix(std::int16_t* out, std::size_t frames);

  // Readers of ended and removed voices since the last call (the owner frees them outside
  // the device's lock; a voice that ended is no longer Sounding)
  std::vector<std::unique_ptr<SoundReader>> TakeRetired();

 private:
  struct Voice {
    std::uint64_t id = 0;
    std::unique_ptr<SoundReader> reader;
    float level = 1;      // target
    float shown = 1;      // level now, ramping to the target
    float envelope = 1;   // fade 0..1
    float envelopeStep = 0;  // per frame; negative while fading out
    bool ending = false;     // fading out: ends at envelope 0
  };
  Voice* Find(std::uint64_t id);
  const Voice* Find(std::uint64_t id) const;
  void Retire(std::size_t index);
  bool MixVoice(Voice& v, std::size_t frames);  // false once it has ended

  DeviceSpec spec_;
  std::vector<Voice> voices_;
  std::vector<std::unique_ptr<SoundReader>> retired_;
  std::vector<std::int16_t> read_;
  std::vector<float> sum_;
};

}  // namespace tv
