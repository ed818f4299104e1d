// The engine's Mixer on SDL2_mixer: every source and every one-shot plays a decoded
// chunk on a channel of its own, so music and ambience loop side by side and effects
// mix over each other.
//
//   tv::SdlMixer mixer(&engine.log);   // opens the audio device (or goes silent)
//   engine.mixer = &mixer;
//   source->Play();                    // -> SourcePlay: a channel for the source's clip
//
// Volumes: a source's channel plays at source.volume, a one-shot at source.volume *
// volumeScale (both clamped to 0..1). Clips are decoded once per file and kept while
// any channel may use them. Without an audio device, with SDL_AUDIODRIVER=dummy or for a
// clip that cannot be decoded, calls are accepted and nothing sounds: the mixer never
// fails and logs one warning per problem ("audio: ...").
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"

struct Mix_Chunk;

namespace tv {

class Log;

class SdlMixer : public Mixer {
 public:
  // openDevice false: silent from the start (tests, `--mute`)
  explicit SdlMixer(Log* log, bool openDevice = true);
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  // Mixer
  void SourcePlay(const AudioSource& source) override;
  void SourceStop(const AudioSource& source) override;
  void SourceVolume(const AudioSource& source) override;
  void SourceRemoved(const AudioSource& source) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
  void Update() override;

  // State (for tests and diagnostics)
  bool deviceOpen() const { return open_; }
  // Channels sounding now for the source: its clip and its one-shots
  int SoundingChannels(std::uint64_t sourceId) const;
  bool SourceSounding(std::uint64_t sourceId) const;  // its own clip (not one-shots)
  // Volume (0..1) its clip's channel plays at, or -1 when it has none
  float SourceChannelVolume(std::uint64_t sourceId) const;
  int channelCount() const { return static_cast<int>(channels_.size()); }

 private:
  struct Channel {
    std::uint64_t sourceId = 0;  // 0: free
    bool oneShot = false;
    float volumeScale = 1;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* Load(const std::string& filePath);
  int Start(Mix_Chunk* chunk, bool loop, float volume);
  bool Sounding(int channel) const;
  void Warn(const std::string& text);

  Log* log_;
  bool open_ = false;
  bool initedAudio_ = false;
  std::vector<Channel> channels_;
  std::map<std::uint64_t, int> sourceChannel_;  // source -> channel of its clip
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, bool> warned_;
};

}  // namespace tv
