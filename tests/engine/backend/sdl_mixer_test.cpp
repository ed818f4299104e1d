#include "engine/backend/sdl/audio/sdl_mixer.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "support/headless_fixture.hpp"

namespace tv {
namespace {

// A mono 16-bit WAV of a sine tone
std::string Wav(double seconds, double hz) {
  const int rate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::string data;
  for (std::uint32_t i = 0; i < samples; ++i) {
    auto v = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
    data.push_back(static_cast<char>(v & 0xFF));
    data.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
         u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

class SdlMixerTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    // The dummy driver mixes like a real device, silently; a given driver wins
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sdl = std::make_unique<SdlMixer>(&engine.log);
    engine.mixer = sdl.get();
    loop = Clip("loop.wav", 3.0);
    other = Clip("other.wav", 3.0);
    effect = Clip("effect.wav", 2.0);
  }
  void TearDown() override {
    testing::EngineFixture::TearDown();  // sources go before the mixer
    sdl.reset();
  }
  std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = "Audio/" + name;
    clip->filePath = WriteFile(TempDir() / name, Wav(seconds, 440)).string();
    clip->lengthSeconds = seconds;
    return clip;
  }
  AudioSource* Source(const std::string& name, std::shared_ptr<AudioClip> clip, bool looping, float volume) {
    auto* s = engine.CreateElement(name)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = looping;
    s->volume = volume;
    return s;
  }

  MemoryBudget smallBudget{256u << 10};  // outlives the mixer
  std::unique_ptr<SdlMixer> sdl;
  std::shared_ptr<AudioClip> loop, other, effect;
};

TEST_F(SdlMixerTest, MusicAndAmbienceLoopTogether) {
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  AudioSource* music = Source("Music", loop, true, 0.55f);
  AudioSource* ambience = Source("Ambience", other, true, 0.3f);
  music->Play();
  ambience->Play();
  sdl->FinishDecoding();
  EXPECT_TRUE(sdl->SourceSounding(music->sourceId()));
  EXPECT_TRUE(sdl->SourceSounding(ambience->sourceId()));
  EXPECT_NEAR(sdl->SourceChannelVolume(music->sourceId()), 0.55f, 0.01f);
  EXPECT_NEAR(sdl->SourceChannelVolume(ambience->sourceId()), 0.3f, 0.01f);

  // Restarting one leaves the other alone; stopping it frees its channel
  music->Play();
  sdl->FinishDecoding();
  EXPECT_EQ(sdl->SoundingChannels(music->sourceId()), 1);
  ambience->Stop();
  EXPECT_FALSE(sdl->SourceSounding(ambience->sourceId()));
  EXPECT_TRUE(sdl->SourceSounding(music->sourceId()));
}

// While a start waits for its decode the window loop must not sleep idle past it
TEST_F(SdlMixerTest, AStartWaitingForItsDecodeIsReported) {
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  AudioSource* music = Source("Music", loop, true, 1.0f);
  EXPECT_FALSE(sdl->startsWaiting());
  music->Play();
  EXPECT_TRUE(sdl->startsWaiting());
  sdl->FinishDecoding();
  EXPECT_FALSE(sdl->startsWaiting());
  EXPECT_TRUE(sdl->SourceSounding(music->sourceId()));
  // An effect decoded before starts at once: nothing waits
  music->PlayOneShot(effect, 1.0f);
  EXPECT_TRUE(sdl->startsWaiting());
  sdl->FinishDecoding();
  music->PlayOneShot(effect, 1.0f);
  EXPECT_FALSE(sdl->startsWaiting());
}

TEST_F(SdlMixerTest, LoopingClipPlaysOnPastItsLength) {
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  // The device consumes samples in real time: after three lengths a clip played once has
  // ended, a looping one still sounds
  auto shortClip = Clip("short.wav", 0.2);
  AudioSource* looping = Source("Looping", shortClip, true, 1.0f);
  AudioSource* once = Source("Once", shortClip, false, 1.0f);
  looping->Play();
  once->Play();
  sdl->FinishDecoding();
  ASSERT_TRUE(sdl->SourceSounding(looping->sourceId()));
  ASSERT_TRUE(sdl->SourceSounding(once->sourceId()));
  for (int i = 0; i < 200 && sdl->SourceSounding(once->sourceId()); ++i) SDL_Delay(10);
  SDL_Delay(400);
  sdl->Update();
  EXPECT_FALSE(sdl->SourceSounding(once->sourceId()));
  EXPECT_TRUE(sdl->SourceSounding(looping->sourceId()));
}

TEST_F(SdlMixerTest, DecodedEffectsBeyondTheBudgetAreFreedUnlessPlaying) {
  engine.mixer = nullptr;
  // A 0.3 s mono clip decodes to about 53 KB at the device's 44.1 kHz stereo 16-bit
  sdl.reset();
  sdl = std::make_unique<SdlMixer>(&engine.log, true, smallBudget);
  engine.mixer = sdl.get();
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  AudioSource* sfx = Source("Sfx", nullptr, false, 1.0f);
  auto longEffect = Clip("long_effect.wav", 1.0);
  sfx->PlayOneShot(longEffect, 1.0f);
  for (const char* name : {"e0", "e1", "e2", "e3", "e4"}) sfx->PlayOneShot(Clip(std::string(name) + ".wav", 0.3), 1.0f);
  sdl->FinishDecoding();
  sdl->Update();
  // Everything plays: nothing may be freed, whatever the budget
  EXPECT_GT(sdl->decodedBytes(), 256u << 10);
  for (int i = 0; i < 100 && sdl->SoundingChannels(sfx->sourceId()) > 1; ++i) SDL_Delay(10);
  sdl->Update();
  EXPECT_LE(sdl->decodedBytes(), 256u << 10);
  EXPECT_GT(sdl->decodedBytes(), 0u) << "the effect still playing is kept";
  EXPECT_EQ(smallBudget.used(), sdl->decodedBytes());
  EXPECT_EQ(sdl->SoundingChannels(sfx->sourceId()), 1);
  // A freed clip decodes again when asked for
  sfx->PlayOneShot(Clip("e0.wav", 0.3), 1.0f);
  sdl->FinishDecoding();
  EXPECT_EQ(sdl->SoundingChannels(sfx->sourceId()), 2);
}

// Music streams from its file whatever its length: nothing is decoded whole for it
TEST_F(SdlMixerTest, MusicStreamsWithoutADecodedCopy) {
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  AudioSource* music = Source("Music", Clip("long.wav", 30.0), true, 1.0f);
  music->Play();
  sdl->FinishDecoding();
  EXPECT_TRUE(sdl->SourceSounding(music->sourceId()));
  EXPECT_EQ(sdl->decodedBytes(), 0u);
}

TEST_F(SdlMixerTest, FadingSourceStopsAtOnceWhileItsOldClipFadesOut) {
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  AudioSource* music = Source("Music", loop, true, 1.0f);
  music->fadeSeconds = 5;
  music->Play();
  sdl->FinishDecoding();
  SDL_Delay(100);  // the fade-in has begun: there is something to fade out
  music->clip = other;
  music->Play();
  sdl->FinishDecoding();
  SDL_Delay(100);
  // The new clip fades in on a channel of its own beside the old one fading out
  EXPECT_TRUE(sdl->SourceSounding(music->sourceId()));
  EXPECT_EQ(sdl->SoundingChannels(music->sourceId()), 2);
  music->Stop();
  EXPECT_FALSE(sdl->SourceSounding(music->sourceId()));
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(sdl->SoundingChannels(music->sourceId()), 2);
  // Without a fade a stop is a cut
  music->fadeSeconds = 0;
  music->Play();
  sdl->FinishDecoding();
  EXPECT_EQ(sdl->SoundingChannels(music->sourceId()), 3);
  music->Stop();
  EXPECT_EQ(sdl->SoundingChannels(music->sourceId()), 2);
}

// The device plays a source at its volume from the start, past a fade-in and after a change
// during it; a volume of 0 stays silent
TEST_F(SdlMixerTest, LevelsHoldThroughFades) {
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  AudioSource* music = Source("Music", loop, true, 0.3f);
  AudioSource* quiet = Source("Quiet", other, true, 0.0f);
  AudioSource* changed = Source("Changed", other, true, 1.0f);
  for (AudioSource* s : {music, quiet, changed}) {
    s->fadeSeconds = 0.1f;
    s->Play();
  }
  sdl->FinishDecoding();
  changed->volume = 0.2f;
  Step();
  for (int i = 0; i < 100 && sdl->SourceGain(music->sourceId()) < 0.29f; ++i) SDL_Delay(10);
  SDL_Delay(50);
  EXPECT_NEAR(sdl->SourceGain(music->sourceId()), 0.3f, 1e-3f) << "not the device's full volume";
  EXPECT_EQ(sdl->SourceGain(quiet->sourceId()), 0.0f);
  EXPECT_NEAR(sdl->SourceGain(changed->sourceId()), 0.2f, 1e-3f);
}

TEST_F(SdlMixerTest, OneShotsOfOneFrameAllSoundOverTheSourceClip) {
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  AudioSource* sfx = Source("Sfx", loop, false, 0.8f);
  sfx->Play();
  sfx->PlayOneShot(effect, 0.5f);
  sfx->PlayOneShot(effect, 1.0f);
  sdl->FinishDecoding();
  EXPECT_EQ(sdl->SoundingChannels(sfx->sourceId()), 3);
  // Stop ends the clip, not the one-shots
  sfx->Stop();
  EXPECT_EQ(sdl->SoundingChannels(sfx->sourceId()), 2);
}

TEST_F(SdlMixerTest, VolumeChangesReachThePlayingChannel) {
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  AudioSource* music = Source("Music", loop, true, 1.0f);
  music->Play();
  sdl->FinishDecoding();
  music->volume = 0.25f;
  Step();  // the source sends volume changes in LateUpdate
  EXPECT_NEAR(sdl->SourceChannelVolume(music->sourceId()), 0.25f, 0.01f);
  music->volume = 7;  // clamped
  Step();
  EXPECT_NEAR(sdl->SourceChannelVolume(music->sourceId()), 1.0f, 0.01f);
}

TEST_F(SdlMixerTest, ManyOverlappingEffectsGetMoreChannels) {
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  AudioSource* sfx = Source("Sfx", nullptr, false, 1.0f);
  for (int i = 0; i < 40; ++i) sfx->PlayOneShot(effect, 1.0f);
  sdl->FinishDecoding();
  EXPECT_EQ(sdl->SoundingChannels(sfx->sourceId()), 40);
}

TEST_F(SdlMixerTest, DestroyedSourceFallsSilent) {
  if (!sdl->deviceOpen()) GTEST_SKIP() << "no audio driver at all";
  AudioSource* music = Source("Music", loop, true, 1.0f);
  music->Play();
  music->PlayOneShot(effect, 1.0f);
  sdl->FinishDecoding();
  std::uint64_t id = music->sourceId();
  // A source destroyed while its clip still decodes never starts it
  AudioSource* early = Source("Early", other, true, 1.0f);
  early->Play();
  early->PlayOneShot(Clip("late.wav", 1.0), 1.0f);
  std::uint64_t earlyId = early->sourceId();
  engine.Destroy(music->element());
  engine.Destroy(early->element());
  Step();
  sdl->FinishDecoding();
  EXPECT_EQ(sdl->SoundingChannels(id), 0);
  EXPECT_EQ(sdl->SoundingChannels(earlyId), 0);
}

TEST_F(SdlMixerTest, UndecodableAndInMemoryClipsAreSilentWithOneWarning) {
  auto broken = std::make_shared<AudioClip>();
  broken->filePath = WriteFile(TempDir() / "broken.wav", "not a wav file").string();
  auto inMemory = std::make_shared<AudioClip>();
  AudioSource* s = Source("S", broken, true, 1.0f);
  s->Play();
  s->Play();
  s->PlayOneShot(inMemory, 1.0f);
  sdl->FinishDecoding();
  s->Play();
  sdl->FinishDecoding();
  EXPECT_TRUE(s->isPlaying());  // the game's view does not depend on the device
  EXPECT_FALSE(sdl->SourceSounding(s->sourceId()));
  int warnings = 0;
  for (const LogEntry& e : engine.log.entries()) warnings += e.text.find("broken.wav") != std::string::npos;
  if (sdl->deviceOpen()) {
    EXPECT_EQ(warnings, 1);
  }
}

TEST_F(SdlMixerTest, WithoutADeviceEveryCallIsSilent) {
  engine.mixer = nullptr;
  sdl = std::make_unique<SdlMixer>(&engine.log, /*openDevice=*/false);
  engine.mixer = sdl.get();
  AudioSource* s = Source("S", loop, true, 1.0f);
  s->Play();
  s->PlayOneShot(effect, 1.0f);
  s->volume = 0.5f;
  Step();
  sdl->Update();
  EXPECT_FALSE(sdl->deviceOpen());
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(sdl->SoundingChannels(s->sourceId()), 0);
  EXPECT_EQ(sdl->SourceChannelVolume(s->sourceId()), -1);
  s->Stop();
}

}  // namespace
}  // namespace tv
