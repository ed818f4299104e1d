// The engine's Mixer on SDL2_mixer: every source and every one-shot plays a decoded
// chunk on a channel of its own, so music and ambience loop side by side (seamlessly: a
// looping channel wraps inside the device's callback) and effects mix over each other.
//
//   tv::SdlMixer mixer(&engine.log);   // opens the audio device (or goes silent)
//   engine.mixer = &mixer;
//   source->Play();                    // -> SourcePlay: decode requested, channel started
//   mixer.Update();                    // once a frame: decoded clips start playing
//
// Decoding runs on a worker thread: starting a clip costs the frame a queue push, and a
// clip sounds from the first Update after its decode finished (a clip decoded before
// starts at once); the browser build, which has no threads, decodes when the clip is asked
// for and starts it at once. Decoded clips are kept while a channel plays them or a start waits for
// them, and beyond that within the memory budget they share with the renderer's copies of
// pictures (engine/assets/memory_budget.hpp), least recently used freed first.
// Volumes: a source's channel plays at source.volume, a one-shot at source.volume *
// volumeScale (both clamped to 0..1). Without an audio device, with SDL_AUDIODRIVER=dummy
// or for a clip that cannot be decoded, calls are accepted and nothing sounds: the mixer
// never fails and logs one warning per problem ("audio: ...").
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/assets/memory_budget.hpp"

struct Mix_Chunk;

namespace tv {

class Log;

class SdlMixer : public Mixer, MemoryBudget::Holder {
 public:
  // openDevice false: silent from the start (tests, `--mute`); budget: where decoded
  // clips count, shared with other caches
  explicit SdlMixer(Log* log, bool openDevice = true, MemoryBudget& budget = MemoryBudget::Media());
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

  // Waits until every requested decode has finished, then starts what waited for them
  // (tests and measurements; the game never blocks on a decode)
  void FinishDecoding();

  // A clip asked for waits for its decode: the window loop keeps stepping at the frame
  // rate meanwhile (an idle sleep would start it up to a whole sleep late)
  bool startsWaiting() const { return !pending_.empty(); }

  // State (for tests and diagnostics)
  bool deviceOpen() const { return open_; }
  // Channels sounding now for the source: its clip and its one-shots
  int SoundingChannels(std::uint64_t sourceId) const;
  bool SourceSounding(std::uint64_t sourceId) const;  // its own clip (not one-shots)
  // Volume (0..1) its clip's channel plays at, or -1 when it has none
  float SourceChannelVolume(std::uint64_t sourceId) const;
  int channelCount() const { return static_cast<int>(channels_.size()); }
  // Bytes of decoded clips held now
  std::size_t decodedBytes() const;

 private:
  struct Channel {
    std::uint64_t sourceId = 0;  // 0: free
    bool oneShot = false;
    float volumeScale = 1;
    Mix_Chunk* chunk = nullptr;
  };
  enum class ClipState { Decoding, Ready, Failed };
  struct Decoded {
    ClipState state = ClipState::Decoding;
    Mix_Chunk* chunk = nullptr;
    std::uint64_t lastUse = 0;
  };
  // A start that waits for its clip's decode
  struct PendingStart {
    std::uint64_t sourceId = 0;
    std::string filePath;
    bool oneShot = false;
    bool loop = false;
    float volume = 1;       // the source's volume
    float volumeScale = 1;  // one-shots
    float fadeSeconds = 0;  // the source's fade-in
  };
  struct DecodeResult {
    std::string filePath;
    Mix_Chunk* chunk = nullptr;
    std::string error;
  };

  // The decoded clip when ready; otherwise null, and its decode is requested
  Mix_Chunk* Request(const std::string& filePath, bool& failed);
  static DecodeResult Decode(std::string filePath);
  void Store(DecodeResult& result);
  void CollectDecodes();
  void StartPending();
  void StartSource(const PendingStart& p, Mix_Chunk* chunk);
  void StartOneShot(const PendingStart& p, Mix_Chunk* chunk);
  // MemoryBudget::Holder: decoded clips that no channel plays and no start waits for
  std::uint64_t OldestReleasable() override;
  void ReleaseOldest() override;
  std::map<std::string, Decoded>::iterator OldestUnused();
  void DecodeLoop();
  int Start(Mix_Chunk* chunk, bool loop, float volume, float fadeSeconds = 0);
  bool Sounding(int channel) const;
  void Warn(const std::string& text);

  Log* log_;
  MemoryBudget& budget_;
  bool open_ = false;
  bool initedAudio_ = false;
  std::vector<Channel> channels_;
  std::map<std::uint64_t, int> sourceChannel_;  // source -> channel of its clip
  std::map<std::string, Decoded> decoded_;
  std::vector<PendingStart> pending_;
  std::map<std::string, bool> warned_;

  // The decode worker: paths in, chunks out
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> queue_;
  std::vector<DecodeResult> results_;
  bool busy_ = false;
  bool quit_ = false;
  std::thread worker_;
};

}  // namespace tv
