/*
 * Checks that an audio source's own playback state agrees with what a headless mixer records for
 * it. Tests set the clip and flags on the source, call Play or Stop, advance frames with Step,
 * then compare isPlaying with the mixer's entry for that source. The entry's play count tells a
 * restart from a mere settings update. Clips carry just a path and a length, so the expected end
 * frames are arithmetic on that length at 60 fps.
 */
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/backend/headless/headless_mixer.hpp"
#include "support/headless_fixture.hpp"

namespace {

// A length of 0 means unknown: such a clip has no end of its own and plays until stopped.
std::shared_ptr<tv::AudioClip> Clip(const char* path, double length) {
  auto clip = std::make_shared<tv::AudioClip>();
  clip->path = path;
  clip->lengthSeconds = length;
  return clip;
}

// Runs a callback in Update, before the routines and LateUpdate of the frame
struct Hook : tv::Component {
  std::function<void()> onUpdate;
  void Update() override {
    // Calling an empty std::function throws, so a hook without a callback does nothing.
    if (onUpdate) onUpdate();
  }
};

class AudioSourceTest : public tv::testing::EngineFixture {
 protected:
  // Members initialize in this order, after the base fixture's engine: the host needs the scene,
  // and the source needs the host.
  tv::Scene* scene = engine.CreateScene("Main");
  tv::Element* host = engine.CreateElement("Story", nullptr, scene);
  tv::AudioSource* source = host->AddComponent<tv::AudioSource>();
};

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStopped) {
  source->clip = Clip("Audio/main_loop", 0.5);
  source->loop = true;
  source->volume = 0.55f;
  source->Play();
  // 120 frames are 2 seconds, four times the clip's length, yet the play count must stay 1:
  // looping is not a new start.
  Step(120);
  EXPECT_TRUE(source->isPlaying());
  const auto* state = mixer.state(*source);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->clipPath, "Audio/main_loop");
  EXPECT_TRUE(state->loop);
  EXPECT_FLOAT_EQ(state->volume, 0.55f);
  EXPECT_TRUE(state->playing);
  EXPECT_EQ(state->playCount, 1);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(mixer.state(*source)->playing);
}

TEST_F(AudioSourceTest, NonLoopingClipEndsAfterItsLength) {
  source->clip = Clip("Audio/door", 0.5);  // 30 frames at 60 fps
  // Moves the start off frame 0. Started at frame 1, the 30-frame clip still plays after 29 frames
  // and ends with the next, so the second Play is recorded at frame 31.
  Step(1);
  source->Play();
  Step(29);
  EXPECT_TRUE(source->isPlaying());
  Step(1);
  EXPECT_FALSE(source->isPlaying());
  // Playing again starts from the beginning
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(mixer.state(*source)->playCount, 2);
  EXPECT_EQ(mixer.state(*source)->startedFrame, 31u);
}

TEST_F(AudioSourceTest, LengthRunsOnRealTimeNotGameTime) {
  source->clip = Clip("Audio/door", 0.5);
  // With game time standing still, only a length counted in real time can run out after 30 frames.
  engine.clock.timeScale = 0;
  source->Play();
  Step(30);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, UnknownLengthPlaysUntilStopped) {
  source->clip = Clip("Audio/door", 0);
  source->Play();
  Step(600);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopFlagTakesEffectAtTheNextPlay) {
  source->clip = Clip("Audio/door", 0.5);
  source->Play();
  // Too late for the playback already running, which still ends at 0.5 seconds, well within the 40
  // frames. The second Play picks the flag up.
  source->loop = true;
  Step(40);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  Step(40);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, StateIsTrackedWithoutAMixer) {
  // Only the engine's pointer is cleared. The fixture's mixer object lives on, so the test can
  // look into it and see that nothing arrived.
  engine.mixer = nullptr;
  source->clip = Clip("Audio/door", 0.5);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  source->PlayOneShot(Clip("Audio/click", 0.1));
  Step(30);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(mixer.state(*source), nullptr);
  EXPECT_TRUE(mixer.oneShots().empty());
}

TEST_F(AudioSourceTest, PlayWithoutClipStops) {
  source->clip = Clip("Audio/a", 0);
  source->Play();
  // The clip has no known length, so it could not have ended by itself: Play with a null clip has
  // to stop it.
  source->clip = nullptr;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(mixer.state(*source)->playing);
}

TEST_F(AudioSourceTest, OneShotsInOneFrameAllSoundAndLeaveTheClipPlaying) {
  source->clip = Clip("Audio/rain", 0);
  source->loop = true;
  source->Play();
  Step(3);
  // The same clip twice in one frame must give two entries, not one merged sound, while the null
  // clip after them adds none.
  source->PlayOneShot(Clip("Audio/click", 0.1), 0.65f);
  source->PlayOneShot(Clip("Audio/click", 0.1), 0.65f);
  source->PlayOneShot(nullptr);
  ASSERT_EQ(mixer.oneShots().size(), 2u);
  for (const auto& shot : mixer.oneShots()) {
    EXPECT_EQ(shot.clipPath, "Audio/click");
    EXPECT_FLOAT_EQ(shot.volumeScale, 0.65f);
    EXPECT_EQ(shot.frame, 3u);
    EXPECT_EQ(shot.sourceId, source->sourceId());
  }
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeChangeReachesTheMixerInTheSameFrame) {
  source->clip = Clip("Audio/rain", 0);
  source->Play();
  auto* hook = host->AddComponent<Hook>();
  // The change is made during the frame, after Play has already passed on the old volume, so it
  // must be forwarded again before that frame ends.
  hook->onUpdate = [&] { source->volume = 0.25f; };
  Step(1);
  EXPECT_FLOAT_EQ(mixer.state(*source)->volume, 0.25f);
  EXPECT_EQ(mixer.state(*source)->playCount, 1);  // not restarted
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
  source->clip = Clip("Audio/rain", 0);
  source->loop = true;
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(mixer.state(*source)->playing);

  source->Play();  // refused while disabled
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(engine.log.Contains("audio: cannot play a disabled audio source on Story"));

  source->playOnAwake = true;
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  host->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  host->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  // The three starts are the first Play, the enabling and the reactivation of the element. The
  // refused Play does not count.
  EXPECT_EQ(mixer.state(*source)->playCount, 3);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenAdded) {
  // The constructor sets clip and flag because playback starts inside AddComponent; setting them
  // on the returned pointer would be too late.
  struct Configured : tv::AudioSource {
    Configured(std::shared_ptr<tv::AudioClip> c) {
      clip = std::move(c);
      playOnAwake = true;
    }
  };
  auto* auto_ = host->AddComponent<Configured>(Clip("Audio/a", 0));
  EXPECT_TRUE(auto_->isPlaying());
  EXPECT_FALSE(source->isPlaying());  // the plain one has playOnAwake off
}

TEST_F(AudioSourceTest, DestroyingTheElementRemovesTheSource) {
  source->clip = Clip("Audio/rain", 0);
  source->Play();
  // Taken now because the source is gone after the next Step, when the mixer can only be asked by
  // id.
  std::uint64_t id = source->sourceId();
  engine.Destroy(host);
  EXPECT_NE(mixer.state(id), nullptr);  // deferred to the end of the frame
  Step(1);
  EXPECT_EQ(mixer.state(id), nullptr);
}

TEST_F(AudioSourceTest, SourcesHaveDistinctIds) {
  auto* other = host->AddComponent<tv::AudioSource>();
  EXPECT_NE(other->sourceId(), source->sourceId());
}

TEST_F(AudioSourceTest, DuplicateCopiesSettingsButNotPlayback) {
  source->clip = Clip("Audio/rain", 0);
  source->loop = true;
  source->volume = 0.3f;
  source->Play();
  source->SetEnabled(false);
  tv::Element* copy = engine.Duplicate(*host);
  auto* copied = copy->GetComponent<tv::AudioSource>();
  ASSERT_NE(copied, nullptr);
  // Compares shared pointers: both sources refer to one clip object, while each has its own id and
  // so its own mixer state.
  EXPECT_EQ(copied->clip, source->clip);
  EXPECT_TRUE(copied->loop);
  EXPECT_FLOAT_EQ(copied->volume, 0.3f);
  EXPECT_FALSE(copied->isPlaying());
  EXPECT_FALSE(copied->enabled());
  EXPECT_NE(copied->sourceId(), source->sourceId());
}

}  // namespace
