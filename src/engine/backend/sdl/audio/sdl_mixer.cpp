/*
 * Turns play, stop and volume calls into voices of the mix core, with the file work between done
 * on a worker thread where there is one. A play becomes a PendingStart and a Job; Prepare makes a
 * JobResult, Collect files it under opened_ (by ticket) or decoded_ (by path), and TryStart finds
 * it there and has StartVoice add the voice. mutex_ guards the queue, the results and the worker's
 * two flags; mixLock_ guards core_, which the device's callback uses. The maps and pending_ have
 * no lock of their own, so the public calls belong on one thread.
 */
#include "engine/backend/sdl/audio/sdl_mixer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/audio_clip.hpp"
#include "engine/assets/sdl_threads.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/backend/sdl/audio/sound_decoder.hpp"
#include "engine/config.hpp"
#include "engine/platform/log.hpp"
#include "engine/platform/platform.hpp"

namespace tv {
namespace {

// Without worker threads a file is opened or decoded where the clip is asked for
bool OnWorker() { return platform::HasWorkerThreads(); }

// A fade in seconds: at most a minute, 0 for none
float FadeSeconds(float seconds) { return seconds > 0 ? std::min(seconds, 60.0f) : 0.0f; }

// Clamps to 0..1: 1.7 gives 1 and -0.2 gives 0. NaN fails the comparison and gives 0 too, so it
// never reaches the core.
float Level(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

}  // namespace

// Each early return leaves open_ false, and the play calls and Update then do nothing. The budget
// is joined before any of them, so the destructor's Leave has its match in a silent mixer too.
SdlMixer::SdlMixer(Log* log, bool openDevice, MemoryBudget& budget) : log_(log), budget_(budget), core_(spec_) {
  budget_.Join(this);
  if (!openDevice) return;
  SettleSdlCpuFeatures();  // before the worker can first ask
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Warn(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    return;
  }
  // Set before the device is opened, so the destructor shuts the audio subsystem down even when
  // the opening fails.
  initedAudio_ = true;
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_FLAC);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
    Warn(std::string("audio: cannot open the sound device (") + Mix_GetError() + "); playing silently");
    return;
  }
  int rate = 0;
  int channels = 0;
  Uint16 format = 0;
  // The device may run at another rate or channel count than the one asked for, so spec_ takes
  // what it reports.
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS || rate <= 0 || channels <= 0) {
    Warn("audio: the sound device opened in a format the mixer does not write; playing silently");
    Mix_CloseAudio();
    return;
  }
  spec_ = {rate, channels};
  // The format and the core must be final before the hook and the worker start: MixCallback and
  // Prepare read spec_ on their own threads without a lock.
  core_ = MixCore(spec_);
  open_ = true;
  Mix_HookMusic(&SdlMixer::MixCallback, this);
  if (OnWorker()) worker_ = std::thread([this] { WorkLoop(); });
}

// The worker is joined before the device closes, since its job may be inside SDL_mixer; that job
// finishes, while those still queued are dropped. The hook goes before the members it reads are
// destroyed.
SdlMixer::~SdlMixer() {
  budget_.Leave(this);
  budget_.Remove(decodedBytes());
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex, so the worker cannot miss the wake-up between testing its condition
      // and going to sleep.
      quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }
  if (open_) {
    // A mixer opened after this one shares the device and holds the hook now
    if (Mix_GetMusicHookData() == this) Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
  }
  if (initedAudio_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

// Warns once per distinct text. The worker does not call it but hands its errors over in
// JobResult, so warned_ needs no lock.
void SdlMixer::Warn(const std::string& text) {
  if (warned_[text]) return;
  warned_[text] = true;
  if (log_) log_->Warning(text);
}

void SdlMixer::MixCallback(void* self, unsigned char* stream, int len) {
  auto* mixer = static_cast<SdlMixer*>(self);
  // len counts bytes: in stereo, 4096 bytes / (2 * 2) make 1024 frames.
  const auto frames = static_cast<std::size_t>(len) / (sizeof(std::int16_t) * static_cast<std::size_t>(mixer->spec_.channels));
  std::lock_guard<std::mutex> lock(mixer->mixLock_);
  mixer->core_.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

// The worker
void SdlMixer::WorkLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
    if (quit_) break;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock that took the job, so FinishDecoding cannot see an empty queue and
    // an idle worker while a job is still being prepared.
    busy_ = true;
    lock.unlock();
    JobResult result = Prepare(job);
    lock.lock();
    results_.push_back(std::move(result));
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  // SDL keeps a thread's error text in thread-local storage it frees only for its own threads
  SDL_TLSCleanup();
}

// Reads only the device's format, fixed while the device is open
SdlMixer::JobResult SdlMixer::Prepare(const Job& job) const {
  JobResult r;
  r.ticket = job.ticket;
  r.filePath = job.filePath;
  const SoundKind kind = SniffSound(job.filePath);
  if (kind == SoundKind::Mp3 || kind == SoundKind::Flac) {
    // Decoded whole even for a stream: with a ticket the result carries both the clip and a reader
    // over it, so Collect can keep the clip and the next play needs no decode.
    r.clip = DecodeWithSdlMixer(job.filePath, r.error);
    if (r.clip && job.ticket) r.reader = ReadClip(r.clip, spec_.channels, job.loop);
  } else if (job.ticket) {
    r.reader = StreamFile(job.filePath, spec_, job.loop, r.error);
  } else {
    r.clip = DecodeWhole(job.filePath, spec_, config::MaxDecodedClipBytes, r.error);
  }
  return r;
}

// SDL_mixer's own decoders, for what ours do not read; it holds the device's lock meanwhile
std::shared_ptr<const DecodedClip> SdlMixer::DecodeWithSdlMixer(const std::string& filePath, std::string& error) const {
  // Sized in the device's format, which SDL_mixer converts to: 60 s at 44100 Hz stereo is 60 *
  // 44100 * 2 * 2 = 10,584,000 bytes. An unknown length (-1) comes out negative and passes; the
  // check on the decoded chunk then catches it.
  const double expected = EstimateSeconds(filePath) * spec_.rate * spec_.channels * sizeof(std::int16_t);
  if (expected > static_cast<double>(config::MaxDecodedClipBytes)) {
    error = "it decodes to " + std::to_string(static_cast<long long>(std::min(expected, 1e15)) >> 20) +
            " MB; a sound decoded whole may take " + std::to_string(config::MaxDecodedClipBytes >> 20) + " MB";
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(filePath.c_str());
  if (!chunk) {
    error = Mix_GetError();
    return nullptr;
  }
  std::shared_ptr<DecodedClip> clip;
  if (chunk->alen > config::MaxDecodedClipBytes) {
    error = "it decodes to more than " + std::to_string(config::MaxDecodedClipBytes >> 20) + " MB";
  } else {
    clip = std::make_shared<DecodedClip>();
    // alen is in bytes, the samples are 16-bit. They are copied so that the chunk can be freed
    // here and the clip lives as long as its shared owners.
    clip->samples.resize(chunk->alen / sizeof(std::int16_t));
    std::memcpy(clip->samples.data(), chunk->abuf, clip->bytes());
  }
  Mix_FreeChunk(chunk);
  return clip;
}

// Without a worker the result is already collected on return, so the caller's TryStart right after
// it succeeds or drops the start.
void SdlMixer::Ask(Job job) {
  if (!OnWorker()) {
    JobResult result = Prepare(job);
    Collect(result);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void SdlMixer::Collect(JobResult& r) {
  if (!r.error.empty()) Warn("audio: cannot play " + r.filePath + ": " + r.error);
  // A failed whole decode is remembered as Failed, so later one-shots of that file are dropped
  // without another try. A failed stream leaves no entry, and its next play opens the file again.
  if (r.clip || !r.ticket) {
    Decoded& d = decoded_[r.filePath];
    // Counted only when the entry is not Ready yet: a second decode of the same file keeps the
    // first clip and must not be charged twice. The test has to come before the state changes.
    if (r.clip && d.state != ClipState::Ready) budget_.Add(r.clip->bytes());
    if (d.state != ClipState::Ready) d.clip = r.clip;
    d.state = d.clip ? ClipState::Ready : ClipState::Failed;
    d.lastUse = budget_.Stamp();
  }
  if (r.ticket) opened_[r.ticket] = std::move(r);
}

void SdlMixer::CollectResults() {
  std::vector<JobResult> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so that the lock is held only briefly and Collect runs without it.
    done.swap(results_);
  }
  for (JobResult& r : done) Collect(r);
}

// True means the start is settled, by a voice or by a failure that drops it; false keeps it in
// pending_.
bool SdlMixer::TryStart(PendingStart& p) {
  if (p.ticket) {
    auto it = opened_.find(p.ticket);
    if (it == opened_.end()) return false;
    std::unique_ptr<SoundReader> reader = std::move(it->second.reader);
    opened_.erase(it);
    if (reader) StartVoice(p, std::move(reader));
    return true;
  }
  auto it = decoded_.find(p.filePath);
  if (it == decoded_.end() || it->second.state == ClipState::Decoding) return false;
  if (it->second.state == ClipState::Ready) {
    it->second.lastUse = budget_.Stamp();
    StartVoice(p, ReadClip(it->second.clip, spec_.channels, p.loop));
  }
  return true;
}

void SdlMixer::StartPending() {
  std::vector<PendingStart> waiting;
  for (PendingStart& p : pending_) {
    if (!TryStart(p)) waiting.push_back(std::move(p));
  }
  pending_ = std::move(waiting);
}

void SdlMixer::StartVoice(const PendingStart& p, std::unique_ptr<SoundReader> reader) {
  // Voice ids are not reused, so an id kept past its voice's end cannot reach a newer voice.
  const std::uint64_t voice = nextVoice_++;
  sounds_[voice] = {p.sourceId, p.oneShot, p.volumeScale};
  if (!p.oneShot) sourceVoice_[p.sourceId] = voice;
  std::lock_guard<std::mutex> lock(mixLock_);
  core_.Add(voice, std::move(reader), Level(p.volume) * Level(p.volumeScale), p.oneShot ? 0 : FadeSeconds(p.fadeSeconds));
}

void SdlMixer::FinishDecoding() {
  if (!open_) return;
  if (OnWorker()) {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }
  // The lock must be released by now: CollectResults takes the same mutex, which is not recursive.
  CollectResults();
  StartPending();
}

// Readers are freed here, outside the device's lock (a stream closes its file)
void SdlMixer::FreeRetired() {
  std::vector<std::unique_ptr<SoundReader>> retired;
  {
    std::lock_guard<std::mutex> lock(mixLock_);
    retired = core_.TakeRetired();
    // Voices that ended by themselves
    for (auto it = sounds_.begin(); it != sounds_.end();) {
      if (core_.Sounding(it->first)) {
        ++it;
        continue;
      }
      auto own = sourceVoice_.find(it->second.sourceId);
      // The source may have gone on to another clip: if voice 7 ends its fade while voice 8 plays
      // for the source, the entry for 8 must stay.
      if (own != sourceVoice_.end() && own->second == it->first) sourceVoice_.erase(own);
      it = sounds_.erase(it);
    }
  }
  retired.clear();
}

// The least recently used decoded clip that nothing plays or waits for
std::map<std::string, SdlMixer::Decoded>::iterator SdlMixer::OldestUnused() {
  auto victim = decoded_.end();
  for (auto it = decoded_.begin(); it != decoded_.end(); ++it) {
    // Entries that are decoding or failed hold no clip, so releasing them would free nothing.
    if (it->second.state != ClipState::Ready) continue;
    if (victim != decoded_.end() && it->second.lastUse >= victim->second.lastUse) continue;
    // A voice reading the clip holds it too
    bool inUse = it->second.clip.use_count() > 1 ||
                 std::any_of(pending_.begin(), pending_.end(), [&](const PendingStart& p) { return p.filePath == it->first; });
    if (!inUse) victim = it;
  }
  return victim;
}

// Gives the clip's last-use stamp, or 0 when nothing can be released.
std::uint64_t SdlMixer::OldestReleasable() {
  auto victim = OldestUnused();
  return victim == decoded_.end() ? 0 : victim->second.lastUse;
}

void SdlMixer::ReleaseOldest() {
  auto victim = OldestUnused();
  if (victim == decoded_.end()) return;
  // Takes back what Collect added, read before the erase drops the last hold on the clip. The next
  // one-shot of the file decodes it again.
  budget_.Remove(victim->second.clip->bytes());
  decoded_.erase(victim);
}

std::size_t SdlMixer::decodedBytes() const {
  std::size_t total = 0;
  for (const auto& [path, d] : decoded_) total += d.clip ? d.clip->bytes() : 0;
  return total;
}

// Mixer
void SdlMixer::SourcePlay(const AudioSource& source) {
  // Comes before the checks, so playing without a clip still stops the old one. With a fade the
  // old voice fades out while the new one fades in.
  SourceStop(source);
  if (!open_ || !source.clip || source.clip->filePath.empty()) return;
  PendingStart p{source.sourceId(), source.clip->filePath, false, source.loop, source.volume, 1, source.fadeSeconds};
  // A file only decoded whole that is decoded already starts at once
  auto cached = decoded_.find(p.filePath);
  if (cached == decoded_.end() || cached->second.state != ClipState::Ready) {
    p.ticket = nextTicket_++;
    Ask({p.ticket, p.filePath, p.loop});
  }
  if (!TryStart(p)) pending_.push_back(std::move(p));
}

void SdlMixer::SourceStop(const AudioSource& source) {
  // Cancels only the clip's waiting start; one-shots play on through a stop.
  std::erase_if(pending_, [&](const PendingStart& p) { return p.sourceId == source.sourceId() && !p.oneShot; });
  auto it = sourceVoice_.find(source.sourceId());
  if (it == sourceVoice_.end()) return;
  const std::uint64_t voice = it->second;
  sourceVoice_.erase(it);
  // Fading out, the voice stays the source's (its removal still silences it) until it ends;
  // the source itself is free for its next clip at once
  const float fade = FadeSeconds(source.fadeSeconds);
  std::lock_guard<std::mutex> lock(mixLock_);
  core_.FadeOut(voice, fade);
  if (fade <= 0) sounds_.erase(voice);
}

// Reaches waiting starts, one-shots and clips still fading out. Each keeps its own scale: volume
// 0.5 with a scale of 0.5 gives level 0.25.
void SdlMixer::SourceVolume(const AudioSource& source) {
  for (PendingStart& p : pending_) {
    if (p.sourceId == source.sourceId()) p.volume = source.volume;
  }
  std::lock_guard<std::mutex> lock(mixLock_);
  for (const auto& [voice, sound] : sounds_) {
    if (sound.sourceId == source.sourceId()) core_.SetLevel(voice, Level(source.volume) * Level(sound.volumeScale));
  }
}

// Silences at once, without a fade. A file still being opened for the source is not cancelled;
// Update drops its result, as no start has its ticket.
void SdlMixer::Forget(std::uint64_t sourceId, bool oneShotsToo) {
  std::erase_if(pending_, [&](const PendingStart& p) { return p.sourceId == sourceId && (oneShotsToo || !p.oneShot); });
  std::lock_guard<std::mutex> lock(mixLock_);
  for (auto it = sounds_.begin(); it != sounds_.end();) {
    if (it->second.sourceId == sourceId && (oneShotsToo || !it->second.oneShot)) {
      core_.Remove(it->first);
      it = sounds_.erase(it);
    } else {
      ++it;
    }
  }
  sourceVoice_.erase(sourceId);
}

void SdlMixer::SourceRemoved(const AudioSource& source) { Forget(source.sourceId(), true); }

void SdlMixer::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) {
  if (!open_ || clip.filePath.empty()) return;
  float scale = std::isfinite(volumeScale) ? volumeScale : 0;
  PendingStart p{source.sourceId(), clip.filePath, true, false, source.volume, scale};
  // Only the call that creates the entry asks for a decode: ten one-shots of a new file in one
  // frame make one job and ten waiting starts.
  auto [it, added] = decoded_.try_emplace(p.filePath);
  it->second.lastUse = budget_.Stamp();
  if (added) Ask({0, p.filePath, false});
  if (!TryStart(p)) pending_.push_back(std::move(p));
}

// The order matters: results are collected before starts look for them, and ended readers are
// freed before MakeRoom so that the clips they held count as unused.
void SdlMixer::Update() {
  if (!open_) return;
  CollectResults();
  StartPending();
  FreeRetired();
  // Streams opened for starts that no longer wait (stopped or replaced first)
  std::erase_if(opened_, [&](const auto& entry) {
    return std::none_of(pending_.begin(), pending_.end(), [&](const PendingStart& p) { return p.ticket == entry.first; });
  });
  budget_.MakeRoom();
}

int SdlMixer::SoundingChannels(std::uint64_t sourceId) const {
  std::lock_guard<std::mutex> lock(mixLock_);
  int n = 0;
  // sounds_ may still list a voice that ended since the last Update, so the core is asked as well.
  for (const auto& [voice, sound] : sounds_) n += sound.sourceId == sourceId && core_.Sounding(voice);
  return n;
}

// False while the clip waits for its file, and from SourceStop on even if it is still fading out.
bool SdlMixer::SourceSounding(std::uint64_t sourceId) const {
  auto it = sourceVoice_.find(sourceId);
  if (it == sourceVoice_.end()) return false;
  std::lock_guard<std::mutex> lock(mixLock_);
  return core_.Sounding(it->second);
}

float SdlMixer::SourceChannelVolume(std::uint64_t sourceId) const {
  auto it = sourceVoice_.find(sourceId);
  if (it == sourceVoice_.end()) return -1;
  std::lock_guard<std::mutex> lock(mixLock_);
  return core_.Level(it->second);
}

}  // namespace tv

namespace tv {

// Unlike SourceChannelVolume this includes the fade: level 0.5 with the envelope at 0.5 gives
// 0.25.
float SdlMixer::SourceGain(std::uint64_t sourceId) const {
  auto it = sourceVoice_.find(sourceId);
  if (it == sourceVoice_.end()) return 0;
  std::lock_guard<std::mutex> lock(mixLock_);
  return core_.Gain(it->second);
}

}  // namespace tv
