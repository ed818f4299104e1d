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

AudioSource::AudioSource() : sourceId_(nextSourceId++) {}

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
  playing_ = true;
  startedAt_ = Now();
  playingClip_ = clip;
  loopWhilePlaying_ = loop;
  sentVolume_ = volume;
  if (Mixer* m = mixer()) m->SourcePlay(*this);
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  playingClip_.reset();
  if (Mixer* m = mixer()) m->SourceStop(*this);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loopWhilePlaying_ || !playingClip_ || playingClip_->lengthSeconds <= 0) return true;
  return Now() - startedAt_ + config::WaitTolerance < playingClip_->lengthSeconds;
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
  if (volume == sentVolume_) return;
  sentVolume_ = volume;
  if (Mixer* m = mixer()) m->SourceVolume(*this);
}

void AudioSource::OnDestroy() {
  playing_ = false;
  playingClip_.reset();
  if (Mixer* m = mixer()) m->SourceRemoved(*this);
}

std::unique_ptr<Component> AudioSource::Clone() const {
  auto copy = std::make_unique<AudioSource>();
  copy->clip = clip;
  copy->loop = loop;
  copy->volume = volume;
  copy->playOnAwake = playOnAwake;
  copy->fadeSeconds = fadeSeconds;
  return copy;
}

}  // namespace tv
