/*
 * Tracks what a source plays by the engine's clock and passes each change to the mixer when there
 * is one. Play copies clip, loop and volume into playback_, so later edits of the public fields do
 * not disturb isPlaying. LateUpdate compares volume with the value last sent.
 */
#include "engine/audio/audio_source.hpp"

#include <atomic>

#include "engine/audio/mixer.hpp"
#include "engine/config.hpp"
#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"

namespace tv {

namespace {
std::atomic<std::uint64_t> nextSourceId{1};
}  // namespace

std::uint64_t AudioSource::NextSourceId() { return nextSourceId++; }

Mixer* AudioSource::mixer() const { return element() ? engine().mixer : nullptr; }

double AudioSource::Now() const { return element() ? engine().clock.realTimeSinceStartup() : 0; }

void AudioSource::Play() {
  if (!clip) {
    Stop();
    return;
  }
  if (!isActiveAndEnabled()) {
    if (element()) engine().log.Warning("audio: cannot play a disabled audio source on " + element()->Path());
    return;
  }
  playback_.playing = true;
  playback_.startedAt = Now();
  playback_.clip = clip;
  playback_.loop = loop;
  // SourcePlay reads the current volume, so LateUpdate need not send it again.
  playback_.sentVolume = volume;
  if (Mixer* m = mixer()) m->SourcePlay(*this);
}

void AudioSource::Stop() {
  // A clip that ran out still has this flag set, so stopping it still reaches the mixer.
  if (!playback_.playing) return;
  playback_.playing = false;
  playback_.clip.reset();
  if (Mixer* m = mixer()) m->SourceStop(*this);
}

bool AudioSource::isPlaying() const {
  if (!playback_.playing) return false;
  if (playback_.loop || !playback_.clip || playback_.clip->lengthSeconds <= 0) return true;
  // For a 2 second clip started at 10, this turns false once the time plus the tolerance reaches
  // 12.
  return Now() - playback_.startedAt + config::WaitTolerance < playback_.clip->lengthSeconds;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    if (element()) engine().log.Warning("audio: cannot play a disabled audio source on " + element()->Path());
    return;
  }
  if (Mixer* m = mixer()) m->PlayOneShot(*this, *oneShot, volumeScale);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
  if (volume == playback_.sentVolume) return;
  playback_.sentVolume = volume;
  if (Mixer* m = mixer()) m->SourceVolume(*this);
}

void AudioSource::OnDestroy() {
  // No SourceStop is sent, since SourceRemoved covers the clip and the one-shots.
  playback_.playing = false;
  playback_.clip.reset();
  if (Mixer* m = mixer()) m->SourceRemoved(*this);
}

}  // namespace tv
