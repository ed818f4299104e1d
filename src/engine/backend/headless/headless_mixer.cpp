/*
 * Writes down the calls of audio sources instead of sounding them. Clip state is kept per source
 * id and erased with the source, while one-shots go to a list that outlasts it.
 */
#include "engine/backend/headless/headless_mixer.hpp"

#include "engine/assets/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"

namespace tv {

namespace {

std::uint64_t FrameOf(const AudioSource& source) { return source.element() ? source.engine().frame() : 0; }

}  // namespace

void HeadlessMixer::SourcePlay(const AudioSource& source) {
  // The first play creates the record; a replay overwrites it and only playCount accumulates.
  SourceState& s = sources_[source.sourceId()];
  s.clipPath = source.clip ? source.clip->path : std::string();
  s.loop = source.loop;
  s.volume = source.volume;
  s.playing = true;
  s.startedFrame = FrameOf(source);
  ++s.playCount;
}

void HeadlessMixer::SourceStop(const AudioSource& source) {
  auto it = sources_.find(source.sourceId());
  if (it != sources_.end()) it->second.playing = false;
}

// This also creates a record, so a source whose volume changed before any Play shows up with
// playCount 0 and an empty clipPath.
void HeadlessMixer::SourceVolume(const AudioSource& source) { sources_[source.sourceId()].volume = source.volume; }

void HeadlessMixer::SourceRemoved(const AudioSource& source) { sources_.erase(source.sourceId()); }

// volumeScale is stored alone, not multiplied by the source's volume.
void HeadlessMixer::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) {
  oneShots_.push_back({source.sourceId(), clip.path, volumeScale, FrameOf(source)});
}

const HeadlessMixer::SourceState* HeadlessMixer::state(const AudioSource& source) const {
  return state(source.sourceId());
}

const HeadlessMixer::SourceState* HeadlessMixer::state(std::uint64_t sourceId) const {
  auto it = sources_.find(sourceId);
  return it == sources_.end() ? nullptr : &it->second;
}

}  // namespace tv
