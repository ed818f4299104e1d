// Audio sources: a component that plays one clip at a time (looping or not) and mixes
// one-shot clips over it.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto* music = element->AddComponent<tv::AudioSource>();
//   music->clip = loader.LoadAudioClip("Audio/main_loop");
//   music->loop = true; music->volume = 0.55f; music->Play();
//
// Playing state: Play starts the clip from the beginning and the source counts as
// playing until Stop, or, for a non-looping clip of known length, until that many real
// seconds (engine clock, unscaled) have passed. The state is tracked here whether or
// not the engine has a mixer. Changes of `volume` reach the mixer in LateUpdate of the
// same frame (or at once through Play); `loop` and `clip` take effect at the next Play.
// Play and PlayOneShot on a source that is not active and enabled do nothing but warn.
// Disabling the component or deactivating its element stops it; when it becomes
// enabled again, playOnAwake plays again. The engine's mixer must outlive the engine
// (teardown still reports removed sources).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/not_copied.hpp"

namespace tv {

class Mixer;

class AudioSource : public Component {
 public:
  // Settings
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;
  bool playOnAwake = false;
  // Seconds over which the device fades the clip in when it starts and out when it stops
  // or is replaced; the source's own state (clip, playing) changes at once. 0: cuts
  float fadeSeconds = 0;

  // Playback
  // From the beginning; without a clip it stops what was playing
  void Play();
  void Stop();
  bool isPlaying() const;
  // Mixed over whatever plays; a null clip does nothing
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Real time at which the current clip started (meaningful while playing)
  double startedAt() const { return playback_.startedAt; }

  // Identity for the mixer (a copy has its own)
  std::uint64_t sourceId() const { return playback_.sourceId; }

  // Lifecycle
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<AudioSource>(*this); }

 private:
  Mixer* mixer() const;
  double Now() const;
  static std::uint64_t NextSourceId();

  // The source's identity and what it plays: a copy starts silent, with an id of its own
  struct Playback {
    std::uint64_t sourceId = NextSourceId();
    bool playing = false;
    double startedAt = 0;
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float sentVolume = 1;
  };
  NotCopied<Playback> playback_;
};

}  // namespace tv
