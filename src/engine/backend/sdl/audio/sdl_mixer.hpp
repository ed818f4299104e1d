// The engine's Mixer on the SDL audio device: SDL2_mixer opens the device and hands its
// buffer to our own mixing (mix_core.hpp), where every source's clip and every one-shot is
// a voice of its own, so music and ambience loop side by side (without a gap: a looping
// voice starts again inside the device's callback) and effects mix over each other.
//
//   tv::SdlMixer mixer(&engine.log);   // opens the audio device (or goes silent)
//   engine.mixer = &mixer;
//   source->Play();                    // -> SourcePlay: the file is opened on the worker
//   mixer.Update();                    // once a frame: opened and decoded clips start
//
// Music, ambience and voice (a source's clip) stream from their files: a worker thread
// opens the file, the device's callback decodes the few milliseconds it mixes, so a clip of
// any length takes a few kilobytes. One-shots (effects) are decoded whole once on the worker
// and kept within the memory budget they share with the renderer's copies of pictures
// (engine/assets/memory_budget.hpp), least recently used freed first, never while it plays;
// a clip that would decode to more than config::MaxDecodedClipBytes is refused. WAV, Ogg
// Vorbis and Opus are decoded by their own libraries, never holding the device's lock, so
// the frame's calls wait at most for one callback's mix; MP3 and FLAC are decoded whole by
// SDL_mixer (which holds its lock meanwhile). The browser build, which has no threads,
// opens and decodes where the clip is asked for and starts it at once.
// Volumes: a source's clip plays at source.volume, a one-shot at source.volume *
// volumeScale (clamped to 0..1), from the first sample and through any fade. Without an
// audio device, with SDL_AUDIODRIVER=dummy or for a clip that cannot be decoded, calls are
// accepted and nothing sounds: the mixer never fails and logs one warning per problem
// ("audio: ...", naming the file).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/memory_budget.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/backend/sdl/audio/mix_core.hpp"
#include "engine/backend/sdl/audio/sound_reader.hpp"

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

  // Waits until every requested open and decode has finished, then starts what waited
  // for them (tests and measurements; the game never blocks on a decode)
  void FinishDecoding();

  // A clip asked for waits for its file: the window loop keeps stepping at the frame rate
  // meanwhile (an idle sleep would start it up to a whole sleep late)
  bool startsWaiting() const { return !pending_.empty(); }

  // State (for tests and diagnostics)
  bool deviceOpen() const { return open_; }
  // Sounds playing now for the source: its clip, its one-shots, a clip still fading out
  int SoundingChannels(std::uint64_t sourceId) const;
  bool SourceSounding(std::uint64_t sourceId) const;  // its own clip (not one-shots)
  // Level (0..1) its clip plays at, or -1 when it has none
  float SourceChannelVolume(std::uint64_t sourceId) const;
  // What its clip's samples are multiplied by now: the level times its fade (0 without one)
  float SourceGain(std::uint64_t sourceId) const;
  // Bytes of clips decoded whole held now
  std::size_t decodedBytes() const;
  // The device's format (meaningful while open)
  const DeviceSpec& deviceSpec() const { return spec_; }

 private:
  // What a voice of the mixing plays for
  struct Sound {
    std::uint64_t sourceId = 0;
    bool oneShot = false;
    float volumeScale = 1;
  };
  enum class ClipState { Decoding, Ready, Failed };
  struct Decoded {
    ClipState state = ClipState::Decoding;
    std::shared_ptr<const DecodedClip> clip;
    std::uint64_t lastUse = 0;
  };
  // A start that waits for its file: a stream being opened (ticket) or a whole decode
  struct PendingStart {
    std::uint64_t sourceId = 0;
    std::string filePath;
    bool oneShot = false;
    bool loop = false;
    float volume = 1;       // the source's volume
    float volumeScale = 1;  // one-shots
    float fadeSeconds = 0;  // the source's fade-in
    std::uint64_t ticket = 0;  // 0: waits for the whole clip of filePath
  };
  // The worker's work: open a stream (ticket) or decode a clip whole (ticket 0)
  struct Job {
    std::uint64_t ticket = 0;
    std::string filePath;
    bool loop = false;
  };
  struct JobResult {
    std::uint64_t ticket = 0;
    std::string filePath;
    std::shared_ptr<const DecodedClip> clip;  // decoded whole (also MP3 and FLAC streams)
    std::unique_ptr<SoundReader> reader;      // an opened stream
    std::string error;
  };

  JobResult Prepare(const Job& job) const;
  std::shared_ptr<const DecodedClip> DecodeWithSdlMixer(const std::string& filePath, std::string& error) const;
  void Ask(Job job);
  void Collect(JobResult& result);
  void CollectResults();
  void StartPending();
  bool TryStart(PendingStart& p);  // false while it still waits
  void StartVoice(const PendingStart& p, std::unique_ptr<SoundReader> reader);
  void FreeRetired();
  void Forget(std::uint64_t sourceId, bool oneShotsToo);
  // MemoryBudget::Holder: decoded clips that nothing plays and no start waits for
  std::uint64_t OldestReleasable() override;
  void ReleaseOldest() override;
  std::map<std::string, Decoded>::iterator OldestUnused();
  void WorkLoop();
  void Warn(const std::string& text);
  static void MixCallback(void* self, unsigned char* stream, int len);

  Log* log_;
  MemoryBudget& budget_;
  bool open_ = false;
  bool initedAudio_ = false;
  DeviceSpec spec_;
  std::map<std::uint64_t, Sound> sounds_;             // voice -> what it plays for
  std::map<std::uint64_t, std::uint64_t> sourceVoice_;  // source -> its clip's voice
  std::uint64_t nextVoice_ = 1;
  std::uint64_t nextTicket_ = 1;
  std::map<std::string, Decoded> decoded_;
  std::map<std::uint64_t, JobResult> opened_;  // streams opened, by ticket
  std::vector<PendingStart> pending_;
  std::map<std::string, bool> warned_;

  // The mixing, shared with the device's callback
  mutable std::mutex mixLock_;
  MixCore core_;

  // The worker: jobs in, results out
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  std::vector<JobResult> results_;
  bool busy_ = false;
  bool quit_ = false;
  std::thread worker_;
};

}  // namespace tv
