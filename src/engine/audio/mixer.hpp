// The mixer interface: what audio sources tell the sound device. The SDL back end plays
// through SDL2_mixer; HeadlessMixer records the calls for tests and state dumps.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::HeadlessMixer mixer;
//   engine.mixer = &mixer;        // optional: with no mixer nothing sounds
//   source->Play();               // -> mixer.SourcePlay(*source)
//
// Contract (narrow on purpose):
// - Sources are told apart by AudioSource::sourceId() (unique for the process; never
//   reused), and the mixer reads clip, loop and volume from the source when called.
// - SourcePlay starts source.clip from the beginning, replacing whatever that source
//   was playing (its one-shots go on). The clip is never null here.
// - SourceStop stops the source's clip (not its one-shots); a no-op when silent.
// - With source.fadeSeconds > 0 the device fades a starting clip in and a stopped or
//   replaced one out over that time (sound only: the source counts as stopped at once).
// - SourceVolume: the source's volume changed while it may be playing; applies to its
//   clip and to its one-shots that are still sounding (effective volume of a one-shot
//   is source volume times its volume scale).
// - PlayOneShot mixes the clip once over everything else, at source.volume *
//   volumeScale; several in one frame all sound.
// - SourceRemoved: the source is being destroyed; stop everything it started and forget it.
// - Update: called once per frame by the loop that owns the mixer, after Engine::Step.
// Whether a source counts as playing is tracked by the source itself (see
// audio_source.hpp), so a null mixer or a device without sound changes no game state.
#pragma once

namespace tv {

class AudioSource;
struct AudioClip;

class Mixer {
 public:
  virtual ~Mixer() = default;

  // Sources
  virtual void SourcePlay(const AudioSource& source) = 0;
  virtual void SourceStop(const AudioSource& source) = 0;
  virtual void SourceVolume(const AudioSource& source) = 0;
  virtual void SourceRemoved(const AudioSource& source) = 0;

  // One-shots
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) = 0;

  // Frames
  virtual void Update() {}
};

}  // namespace tv
