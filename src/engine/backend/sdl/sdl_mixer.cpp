/*
 * Plays the sounds of audio sources on SDL_mixer channels, decoding each clip file once and
 * keeping the result under a shared memory budget. A play request either finds its clip decoded
 * and starts at once, or waits in pending_ while a worker thread decodes. Update, called once per
 * tick, takes over finished decodes, starts what waited for them, frees quiet channels and lets
 * the budget make room. The worker shares only the queue, the results and two flags with the
 * caller, all under mutex_; clips, channels and pending starts belong to the calling thread.
 * Without an open device requests fail quietly and nothing sounds.
 */
#include "engine/backend/sdl/sdl_mixer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/audio_clip.hpp"
#include "engine/assets/sdl_threads.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/platform/log.hpp"
#include "engine/platform/platform.hpp"

namespace tv {
namespace {

// Without worker threads a clip is decoded where it is asked for
bool DecodeOnWorker() { return platform::HasWorkerThreads(); }

constexpr int InitialChannels = 16;
constexpr int MaxChannels = 128;

// Scales 0 to 1 onto SDL_mixer's 0 to 128, so 0.5 gives 64. The negated test also turns NaN into
// 0, and values above 1 count as 1.
int MixVolume(float v) {
  if (!(v > 0)) return 0;
  return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

// A fade in whole milliseconds; at most a minute, 0 for none
int FadeMs(float seconds) {
  // Catches NaN as well as zero and negatives. 1.5 seconds give 1500, while 0.0004 rounds to 0 and
  // so means no fade.
  if (!(seconds > 0)) return 0;
  return static_cast<int>(std::lround(std::min(seconds, 60.0f) * 1000));
}

}  // namespace

// Joins the budget before any early return, because the destructor leaves it in every case. open_
// is set only once the device is open, and the other methods test it before they touch a channel.
SdlMixer::SdlMixer(Log* log, bool openDevice, MemoryBudget& budget) : log_(log), budget_(budget) {
  budget_.Join(this);
  if (!openDevice) return;
  SettleSdlCpuFeatures();  // before the decode worker can first ask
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
  // The index in channels_ is SDL_mixer's channel number, so its size follows the count really
  // allocated.
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(InitialChannels)));
  if (DecodeOnWorker()) worker_ = std::thread([this] { DecodeLoop(); });
}

// The worker has to be joined before results_ is read without the lock and before the device
// closes. Clips still queued are dropped, but one being decoded is finished and its chunk freed
// here. Chunks in results_ were never added to the budget, so decodedBytes rightly leaves them
// out.
SdlMixer::~SdlMixer() {
  budget_.Leave(this);
  budget_.Remove(decodedBytes());
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }
  if (open_) {
    // Playing channels read the chunks' memory, so they stop before it is freed.
    Mix_HaltChannel(-1);
    for (auto& [path, d] : decoded_) {
      if (d.chunk) Mix_FreeChunk(d.chunk);
    }
    for (DecodeResult& r : results_) {
      if (r.chunk) Mix_FreeChunk(r.chunk);
    }
    Mix_CloseAudio();
  }
  if (initedAudio_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlMixer::Warn(const std::string& text) {
  // Looking up a new text inserts false, so each distinct message is logged once per mixer.
  if (warned_[text]) return;
  warned_[text] = true;
  if (log_) log_->Warning(text);
}

// Decoding
void SdlMixer::DecodeLoop() {
  // The lock is held except while decoding, so a long decode does not block the caller. busy_
  // covers the time when a clip has left the queue but is not yet in the results; without it
  // FinishDecoding could return too early.
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
    if (quit_) break;
    std::string path = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    DecodeResult result = Decode(std::move(path));
    lock.lock();
    results_.push_back(std::move(result));
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  // SDL keeps a thread's error text in thread-local storage it frees only for its own threads
  SDL_TLSCleanup();
}

// Decoding reads only the device format, fixed while the device is open
SdlMixer::DecodeResult SdlMixer::Decode(std::string filePath) {
  Mix_Chunk* chunk = Mix_LoadWAV(filePath.c_str());
  // SDL keeps its error text per thread, so it must be fetched on the thread that decoded.
  std::string error = chunk ? "" : Mix_GetError();
  return DecodeResult{std::move(filePath), chunk, std::move(error)};
}

// Runs on the calling thread, which owns decoded_ and the budget count. A failed clip keeps its
// entry, so later requests fail at once instead of decoding again.
void SdlMixer::Store(DecodeResult& r) {
  Decoded& d = decoded_[r.filePath];
  d.chunk = r.chunk;
  d.state = r.chunk ? ClipState::Ready : ClipState::Failed;
  if (r.chunk) budget_.Add(r.chunk->alen);
  if (!r.chunk) Warn("audio: cannot decode " + r.filePath + ": " + r.error);
}

// Has three outcomes: a chunk to play, null with failed set, or null without it, meaning the clip
// is still decoding and the caller should put its start in pending_. The entry made by the first
// request keeps later ones from queueing the same file again.
Mix_Chunk* SdlMixer::Request(const std::string& filePath, bool& failed) {
  failed = !open_ || filePath.empty();
  if (failed) return nullptr;
  auto [it, added] = decoded_.try_emplace(filePath);
  it->second.lastUse = budget_.Stamp();
  if (added && !DecodeOnWorker()) {
    DecodeResult result = Decode(filePath);
    // Store fills the entry that it points to, and map iterators stay valid, so the state read
    // below is the new one.
    Store(result);
  } else if (added) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(filePath);
    }
    wake_.notify_one();
    return nullptr;
  }
  failed = it->second.state == ClipState::Failed;
  return it->second.state == ClipState::Ready ? it->second.chunk : nullptr;
}

void SdlMixer::CollectDecodes() {
  std::vector<DecodeResult> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the swap needs the lock; storing and logging then go on without holding up the worker.
    done.swap(results_);
  }
  for (DecodeResult& r : done) Store(r);
}

// Starts whose clip is ready in the order they were requested, keeps those still decoding and
// drops those that failed.
void SdlMixer::StartPending() {
  std::vector<PendingStart> waiting;
  for (PendingStart& p : pending_) {
    const Decoded& d = decoded_[p.filePath];
    if (d.state == ClipState::Decoding) {
      waiting.push_back(std::move(p));
    } else if (d.state == ClipState::Ready) {
      if (p.oneShot) {
        StartOneShot(p, d.chunk);
      } else {
        StartSource(p, d.chunk);
      }
    }
  }
  pending_ = std::move(waiting);
}

// Blocks until nothing is queued or being decoded, then starts the waiting sounds without an
// Update. Without a worker the queue stays empty and the wait ends at once. The inner scope gives
// up the mutex, which CollectDecodes locks again.
void SdlMixer::FinishDecoding() {
  if (!open_) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }
  CollectDecodes();
  StartPending();
}

// The least recently used decoded clip that nothing plays or waits for
std::map<std::string, SdlMixer::Decoded>::iterator SdlMixer::OldestUnused() {
  auto victim = decoded_.end();
  for (auto it = decoded_.begin(); it != decoded_.end(); ++it) {
    Mix_Chunk* chunk = it->second.chunk;
    if (it->second.state != ClipState::Ready) continue;
    // The cheap age test comes before the search for users. With last uses 5, 7 and 9, where 5 is
    // playing, the result is 7.
    if (victim != decoded_.end() && it->second.lastUse >= victim->second.lastUse) continue;
    bool inUse = std::any_of(channels_.begin(), channels_.end(), [chunk](const Channel& c) { return c.chunk == chunk; }) ||
                 std::any_of(pending_.begin(), pending_.end(), [&](const PendingStart& p) { return p.filePath == it->first; });
    if (!inUse) victim = it;
  }
  return victim;
}

// 0 tells the budget that nothing here can be given up.
std::uint64_t SdlMixer::OldestReleasable() {
  auto victim = OldestUnused();
  return victim == decoded_.end() ? 0 : victim->second.lastUse;
}

void SdlMixer::ReleaseOldest() {
  auto victim = OldestUnused();
  if (victim == decoded_.end()) return;
  // Takes back what Store added; the size has to be read before the chunk is freed.
  budget_.Remove(victim->second.chunk->alen);
  Mix_FreeChunk(victim->second.chunk);
  decoded_.erase(victim);
}

std::size_t SdlMixer::decodedBytes() const {
  std::size_t total = 0;
  for (const auto& [path, d] : decoded_) total += d.chunk ? d.chunk->alen : 0;
  return total;
}

// Channels
bool SdlMixer::Sounding(int channel) const {
  return open_ && channel >= 0 && channel < static_cast<int>(channels_.size()) && Mix_Playing(channel) != 0;
}

// A free channel for the chunk; more channels are made when every one is busy
int SdlMixer::Start(Mix_Chunk* chunk, bool loop, float volume, float fadeSeconds) {
  // Returns the channel, or -1 if the sound was dropped. The channel's record comes back empty,
  // and the caller must fill it in. To SDL_mixer, channel -1 means the first free one and loop
  // count -1 means endless.
  const int fadeMs = FadeMs(fadeSeconds);
  auto play = [&] {
    return fadeMs > 0 ? Mix_FadeInChannel(-1, chunk, loop ? -1 : 0, fadeMs) : Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  };
  int channel = play();
  if (channel < 0 && static_cast<int>(channels_.size()) < MaxChannels) {
    // Doubles the channels, 16 to 32, 64 and 128, and tries once more.
    int more = std::min(MaxChannels, static_cast<int>(channels_.size()) * 2);
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(more)));
    channel = play();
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
    // The source may have moved on: if it faded out on channel 3 and now plays on 5, its entry
    // names 5 and must stay.
    if (it != sourceChannel_.end() && it->second == channel) sourceChannel_.erase(it);
  }
  c = {};
  return channel;
}

void SdlMixer::StartSource(const PendingStart& p, Mix_Chunk* chunk) {
  int channel = Start(chunk, p.loop, p.volume, p.fadeSeconds);
  if (channel < 0) return;
  channels_[static_cast<std::size_t>(channel)] = {p.sourceId, false, 1, chunk};
  // Written after Start, which may erase this map's entry for the former user of the channel.
  sourceChannel_[p.sourceId] = channel;
}

// One-shots get no entry in sourceChannel_, so one source can overlap several and SourceStop
// leaves them playing. The scale is kept so that a later volume change can apply it again.
void SdlMixer::StartOneShot(const PendingStart& p, Mix_Chunk* chunk) {
  int channel = Start(chunk, false, p.volume * p.volumeScale);
  if (channel < 0) return;
  channels_[static_cast<std::size_t>(channel)] = {p.sourceId, true, p.volumeScale, chunk};
}

// Mixer
void SdlMixer::SourcePlay(const AudioSource& source) {
  // Stopping first also removes a start still waiting for its clip, so a source has at most one
  // main sound to come. It happens even when there is no clip to play.
  SourceStop(source);
  if (!source.clip) return;
  PendingStart p{source.sourceId(), source.clip->filePath, false, source.loop, source.volume, 1, source.fadeSeconds};
  bool failed = false;
  if (Mix_Chunk* chunk = Request(p.filePath, failed)) {
    StartSource(p, chunk);
  } else if (!failed) {
    pending_.push_back(std::move(p));
  }
}

void SdlMixer::SourceStop(const AudioSource& source) {
  std::erase_if(pending_, [&](const PendingStart& p) { return p.sourceId == source.sourceId() && !p.oneShot; });
  auto it = sourceChannel_.find(source.sourceId());
  if (it == sourceChannel_.end()) return;
  int channel = it->second;
  sourceChannel_.erase(it);
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  // The channel may have finished and been given to another sound since
  if (c.sourceId == source.sourceId() && !c.oneShot) {
    // Fading out, the channel stays booked for the source (its removal still halts it)
    // until Update finds it quiet; the source itself is free for its next clip at once
    if (open_ && FadeMs(source.fadeSeconds) > 0) {
      Mix_FadeOutChannel(channel, FadeMs(source.fadeSeconds));
      return;
    }
    if (open_) Mix_HaltChannel(channel);
    c = {};
  }
}

// Searches all channels rather than sourceChannel_ in order to reach one-shots too. A source
// volume of 0.5 and a one-shot scale of 0.8 give 0.4.
void SdlMixer::SourceVolume(const AudioSource& source) {
  for (PendingStart& p : pending_) {
    if (p.sourceId == source.sourceId()) p.volume = source.volume;
  }
  if (!open_) return;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    if (c.sourceId != source.sourceId()) continue;
    Mix_Volume(static_cast<int>(i), MixVolume(source.volume * c.volumeScale));
  }
}

// Goes further than SourceStop: one-shots and sounds fading out are halted too, so no record is
// left with the source's id.
void SdlMixer::SourceRemoved(const AudioSource& source) {
  std::erase_if(pending_, [&](const PendingStart& p) { return p.sourceId == source.sourceId(); });
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (c.sourceId != source.sourceId()) continue;
    if (open_) Mix_HaltChannel(static_cast<int>(i));
    c = {};
  }
  sourceChannel_.erase(source.sourceId());
}

void SdlMixer::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) {
  // An infinite or NaN scale becomes 0, which plays silently.
  float scale = std::isfinite(volumeScale) ? volumeScale : 0;
  PendingStart p{source.sourceId(), clip.filePath, true, false, source.volume, scale};
  bool failed = false;
  if (Mix_Chunk* chunk = Request(p.filePath, failed)) {
    StartOneShot(p, chunk);
  } else if (!failed) {
    pending_.push_back(std::move(p));
  }
}

// The order matters: decodes are stored before pending starts look for them, and quiet channels
// are cleared before MakeRoom, since a chunk still booked on a channel cannot be released.
void SdlMixer::Update() {
  if (!open_) return;
  CollectDecodes();
  StartPending();
  // Channels that went quiet are free again
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    // A sourceId of 0 marks a free channel.
    if (!c.sourceId || Mix_Playing(static_cast<int>(i))) continue;
    if (!c.oneShot) {
      auto it = sourceChannel_.find(c.sourceId);
      if (it != sourceChannel_.end() && it->second == static_cast<int>(i)) sourceChannel_.erase(it);
    }
    c = {};
  }
  budget_.MakeRoom();
}

// Counts one-shots and fading sounds as well as the source's main one.
int SdlMixer::SoundingChannels(std::uint64_t sourceId) const {
  int n = 0;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].sourceId == sourceId && Sounding(static_cast<int>(i))) ++n;
  }
  return n;
}

// False while the clip is still decoding, and also once a stop has begun to fade the sound out.
bool SdlMixer::SourceSounding(std::uint64_t sourceId) const {
  auto it = sourceChannel_.find(sourceId);
  return it != sourceChannel_.end() && channels_[static_cast<std::size_t>(it->second)].sourceId == sourceId &&
         Sounding(it->second);
}

float SdlMixer::SourceChannelVolume(std::uint64_t sourceId) const {
  auto it = sourceChannel_.find(sourceId);
  if (it == sourceChannel_.end() || !open_) return -1;
  // A volume of -1 makes Mix_Volume report without changing anything; 64 comes back as 0.5. The -1
  // returned above means there is no channel to ask.
  return static_cast<float>(Mix_Volume(it->second, -1)) / MIX_MAX_VOLUME;
}

}  // namespace tv
