// Audio channels: music, ambience, effects and voice on four sources of the story element,
// clips found through the registry or at "Audio/" + id, and the ids that are playing.
#include <algorithm>

#include "engine/assets/resource_loader.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "engine/text/utf8.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

tv::AudioSource* AddSource(tv::Element* element, bool loop) {
  auto* source = element->AddComponent<tv::AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  return source;
}

// How long the device fades music and ambience in and out; skip mode cuts
float MusicFade(const TovalenRovuvuDE& story) { return story.skipMode ? 0 : std::max(story.musicFadeSeconds, 0.0f); }

// Starts the clip on a looping channel, or keeps it when that very clip is already playing
void PlayOnChannel(tv::AudioSource* source, const std::shared_ptr<tv::AudioClip>& clip, float volume, float fade) {
  if (source->clip == clip && source->isPlaying()) {
    source->volume = volume;
    return;
  }
  source->clip = clip;
  source->loop = true;
  source->volume = volume;
  source->fadeSeconds = fade;
  source->Play();
}

void StopChannel(tv::AudioSource* source, float fade) {
  if (!source) return;
  source->fadeSeconds = fade;
  source->Stop();
}

}  // namespace

void TovalenRovuvuDE::EnsureAudioSources() {
  if (!element()) return;
  // A source given with the scene keeps its own loop and play-on-creation settings
  if (!bgmSource) bgmSource = AddSource(element(), true);
  if (!ambienceSource) ambienceSource = AddSource(element(), true);
  if (!sfxSource) sfxSource = AddSource(element(), false);
  if (!voiceSource) voiceSource = AddSource(element(), false);
}

void TovalenRovuvuDE::PrepareAudio() {
  EnsureAudioSources();
  audioCache.clear();
  tv::ResourceLoader* resources = element() ? engine().resources : nullptr;
  for (const AudioEntry& row : bgmEntries) {
    if (row.audioId.empty()) continue;
    std::shared_ptr<tv::AudioClip> clip = row.clip;
    if (!clip && !row.resourcePath.empty() && resources) clip = resources->LoadAudioClip(row.resourcePath);
    if (!clip) continue;
    audioCache[row.audioId] = clip;
    if (!row.resourcePath.empty()) audioCache[row.resourcePath] = clip;
  }
}

std::shared_ptr<tv::AudioClip> TovalenRovuvuDE::GetAudioClip(const std::string& id) {
  if (id.empty()) return nullptr;
  if (auto it = audioCache.find(id); it != audioCache.end() && it->second) return it->second;
  tv::ResourceLoader* resources = element() ? engine().resources : nullptr;
  if (!resources) return nullptr;
  // A miss is not remembered: a clip that appears later is found
  auto clip = resources->LoadAudioClip("Audio/" + id);
  if (clip) audioCache[id] = clip;
  return clip;
}

void TovalenRovuvuDE::PlayBgm(const std::string& id) {
  if (!enableBgm || id.empty()) return;
  if (tv::text::EqualsIgnoreCase(id, "stop")) {
    StopBgm();
    return;
  }
  EnsureAudioSources();
  auto clip = GetAudioClip(id);
  if (!clip || !bgmSource) return;  // the music that plays goes on
  PlayOnChannel(bgmSource, clip, bgmVolume, MusicFade(*this));
  currentBgmId = id;
}

void TovalenRovuvuDE::StopBgm() {
  currentBgmId.clear();
  StopChannel(bgmSource, MusicFade(*this));
}

void TovalenRovuvuDE::PlayAmbience(const std::string& id) {
  if (!enableBgm || id.empty()) return;
  if (tv::text::EqualsIgnoreCase(id, "stop")) {
    StopAmbience();
    return;
  }
  EnsureAudioSources();
  auto clip = GetAudioClip(id);
  if (!clip || !ambienceSource) return;
  PlayOnChannel(ambienceSource, clip, ambienceVolume, MusicFade(*this));
  currentAmbId = id;
}

void TovalenRovuvuDE::StopAmbience() {
  currentAmbId.clear();
  StopChannel(ambienceSource, MusicFade(*this));
}

void TovalenRovuvuDE::PlaySfx(const std::string& id) {
  if (!enableBgm || id.empty()) return;
  EnsureAudioSources();
  auto clip = GetAudioClip(id);
  if (clip && sfxSource) sfxSource->PlayOneShot(clip, sfxVolume);
}

}  // namespace tovalen

namespace tovalen {

void TovalenRovuvuDE::PlayVoice(const std::string& id) {
  if (!enableBgm || id.empty()) return;
  EnsureAudioSources();
  auto clip = GetAudioClip(id);
  if (!clip || !voiceSource) return;
  voiceSource->clip = clip;
  voiceSource->loop = false;
  voiceSource->volume = voiceVolume;
  voiceSource->Play();
}

void TovalenRovuvuDE::StopVoice() {
  if (voiceSource && voiceSource->isPlaying()) voiceSource->Stop();
}

}  // namespace tovalen
