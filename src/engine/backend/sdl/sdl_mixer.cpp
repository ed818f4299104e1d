#include "engine/backend/sdl/sdl_mixer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/platform/log.hpp"

namespace tv {
namespace {

constexpr int InitialChannels = 16;
constexpr int MaxChannels = 128;
// Decoded clips beyond this many bytes are freed once no channel plays them
constexpr std::size_t ChunkCacheBytes = 256u << 20;

int MixVolume(float v) {
  if (!(v > 0)) return 0;
  return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixer::SdlMixer(Log* log, bool openDevice) : log_(log) {
  if (!openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Warn(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    return;
  }
  initedAudio_ = true;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_OPUS);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Warn(std::string("audio: cannot open the sound device (") + Mix_GetError() + "); playing silently");
    return;
  }
  open_ = true;
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(InitialChannels)));
}

SdlMixer::~SdlMixer() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
      if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
  }
  if (initedAudio_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlMixer::Warn(const std::string& text) {
  if (warned_[text]) return;
  warned_[text] = true;
  if (log_) log_->Warning(text);
}

Mix_Chunk* SdlMixer::Load(const std::string& filePath) {
  if (!open_ || filePath.empty()) return nullptr;
  auto it = chunks_.find(filePath);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(filePath.c_str());
  if (!chunk) Warn("audio: cannot decode " + filePath + ": " + Mix_GetError());
  chunks_[filePath] = chunk;
  return chunk;
}

bool SdlMixer::Sounding(int channel) const {
  return open_ && channel >= 0 && channel < static_cast<int>(channels_.size()) && Mix_Playing(channel) != 0;
}

// A free channel for the chunk; more channels are made when every one is busy
int SdlMixer::Start(Mix_Chunk* chunk, bool loop, float volume) {
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 && static_cast<int>(channels_.size()) < MaxChannels) {
    int more = std::min(MaxChannels, static_cast<int>(channels_.size()) * 2);
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(more)));
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0) {
    Warn("audio: every channel is busy; a sound was dropped");
    return -1;
  }
  Mix_Volume(channel, MixVolume(volume));
  // The channel may still be booked for a source whose clip ended: it loses it
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  if (c.sourceId && !c.oneShot) {
    auto it = sourceChannel_.find(c.sourceId);
    if (it != sourceChannel_.end() && it->second == channel) sourceChannel_.erase(it);
  }
  c = {};
  return channel;
}

void SdlMixer::SourcePlay(const AudioSource& source) {
  SourceStop(source);
  if (!source.clip) return;
  Mix_Chunk* chunk = Load(source.clip->filePath);
  if (!chunk) return;
  int channel = Start(chunk, source.loop, source.volume);
  if (channel < 0) return;
  channels_[static_cast<std::size_t>(channel)] = {source.sourceId(), false, 1, chunk};
  sourceChannel_[source.sourceId()] = channel;
}

void SdlMixer::SourceStop(const AudioSource& source) {
  auto it = sourceChannel_.find(source.sourceId());
  if (it == sourceChannel_.end()) return;
  int channel = it->second;
  sourceChannel_.erase(it);
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  // The channel may have finished and been given to another sound since
  if (c.sourceId == source.sourceId() && !c.oneShot) {
    if (open_) Mix_HaltChannel(channel);
    c = {};
  }
}

void SdlMixer::SourceVolume(const AudioSource& source) {
  if (!open_) return;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    if (c.sourceId != source.sourceId()) continue;
    Mix_Volume(static_cast<int>(i), MixVolume(source.volume * c.volumeScale));
  }
}

void SdlMixer::SourceRemoved(const AudioSource& source) {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (c.sourceId != source.sourceId()) continue;
    if (open_) Mix_HaltChannel(static_cast<int>(i));
    c = {};
  }
  sourceChannel_.erase(source.sourceId());
}

void SdlMixer::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) {
  Mix_Chunk* chunk = Load(clip.filePath);
  if (!chunk) return;
  float scale = std::isfinite(volumeScale) ? volumeScale : 0;
  int channel = Start(chunk, false, source.volume * scale);
  if (channel < 0) return;
  channels_[static_cast<std::size_t>(channel)] = {source.sourceId(), true, scale, chunk};
}

void SdlMixer::Update() {
  // Channels that went quiet are free again; decoded clips over the budget are freed
  if (!open_) return;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (!c.sourceId || Mix_Playing(static_cast<int>(i))) continue;
    if (!c.oneShot) {
      auto it = sourceChannel_.find(c.sourceId);
      if (it != sourceChannel_.end() && it->second == static_cast<int>(i)) sourceChannel_.erase(it);
    }
    c = {};
  }
  std::size_t total = 0;
  for (const auto& [path, chunk] : chunks_) total += chunk ? chunk->alen : 0;
  if (total <= ChunkCacheBytes) return;
  for (auto it = chunks_.begin(); it != chunks_.end() && total > ChunkCacheBytes;) {
    Mix_Chunk* chunk = it->second;
    bool inUse = std::any_of(channels_.begin(), channels_.end(), [chunk](const Channel& c) { return c.chunk == chunk; });
    if (chunk && !inUse) {
      total -= chunk->alen;
      Mix_FreeChunk(chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

int SdlMixer::SoundingChannels(std::uint64_t sourceId) const {
  int n = 0;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].sourceId == sourceId && Sounding(static_cast<int>(i))) ++n;
  }
  return n;
}

bool SdlMixer::SourceSounding(std::uint64_t sourceId) const {
  auto it = sourceChannel_.find(sourceId);
  return it != sourceChannel_.end() && channels_[static_cast<std::size_t>(it->second)].sourceId == sourceId &&
         Sounding(it->second);
}

float SdlMixer::SourceChannelVolume(std::uint64_t sourceId) const {
  auto it = sourceChannel_.find(sourceId);
  if (it == sourceChannel_.end() || !open_) return -1;
  return static_cast<float>(Mix_Volume(it->second, -1)) / MIX_MAX_VOLUME;
}

}  // namespace tv
