// A mixer without a sound device: records every call deterministically, for tests,
// `tovalen run` and state dumps.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::HeadlessMixer mixer;  engine.mixer = &mixer;
//   source->PlayOneShot(clip, 0.65f);
//   std::string played = mixer.oneShots().back().clipPath;      // "Audio/click"
//
// Per source it keeps what the source last told it (clip, loop, volume, playing since
// which frame, how many times it was started). It has no clock: a non-looping clip
// that ran out is still `playing` here until stopped; ask AudioSource::isPlaying for the
// game's view. Frames are read from the source's engine.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"

namespace tv {

class HeadlessMixer : public Mixer {
 public:
  struct SourceState {
    std::string clipPath;
    bool loop = false;
    float volume = 1;
    bool playing = false;
    std::uint64_t startedFrame = 0;
    int playCount = 0;  // SourcePlay calls
  };
  struct OneShot {
    std::uint64_t sourceId = 0;
    std::string clipPath;
    float volumeScale = 1;
    std::uint64_t frame = 0;
  };

  // Mixer
  void SourcePlay(const AudioSource& source) override;
  void SourceStop(const AudioSource& source) override;
  void SourceVolume(const AudioSource& source) override;
  void SourceRemoved(const AudioSource& source) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
  void Update() override { ++updates_; }

  // Records
  // Null for a source that never called
  const SourceState* state(const AudioSource& source) const;
  const SourceState* state(std::uint64_t sourceId) const;
  const std::map<std::uint64_t, SourceState>& sources() const { return sources_; }
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  int updates() const { return updates_; }
  void ClearOneShots() { oneShots_.clear(); }

 private:
  std::map<std::uint64_t, SourceState> sources_;
  std::vector<OneShot> oneShots_;
  int updates_ = 0;
};

}  // namespace tv
