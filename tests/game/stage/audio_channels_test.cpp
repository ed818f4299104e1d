// Audio channels against the engine's sources and the headless mixer: the registry and
// the "Audio/" convention, keeping a running track, stop words and the master switch.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "support/stage_fixture.hpp"

namespace tovalen {
namespace {

class AudioChannels : public StageFixture {
 protected:
  // The clips are in place before a story is added, because registry rows are turned into clips at
  // start. Three lie under "Audio/", where a bare id is looked up; theme lies elsewhere, so the id
  // "theme" depends on its registry row.
  void SetUp() override {
    daily = GiveClip("Audio/daily_loop");
    rain = GiveClip("Audio/rain");
    theme = GiveClip("Music/theme");
    click = GiveClip("Audio/click");
  }
  void AddAudio(const std::function<void(TovalenRovuvuDE&)>& more = {}) {
    AddStage([&](TovalenRovuvuDE& s) {
      // "storm" points at the clip that the bare id "rain" also reaches, which gives two ids for
      // one track. The last row has no id and no clip behind its path, and it adds nothing to the
      // cache. `more` runs afterwards, so a test can override these rows.
      s.bgmEntries = {{"theme", "Music/theme", nullptr}, {"storm", "Audio/rain", nullptr},
                      {"", "Audio/ignored", nullptr}};
      if (more) more(s);
    });
  }
  // Counts starts as the mixer saw them. A source the mixer has not heard yet has no record and
  // counts as 0.
  int MusicStarts() const {
    auto* heard = Heard(story->bgmSource);
    return heard ? heard->playCount : 0;
  }

  std::shared_ptr<tv::AudioClip> daily, rain, theme, click;
};

TEST_F(AudioChannels, FourSourcesAreMadeOnTheStoryElement) {
  tv::AudioSource* given = nullptr;
  AddAudio([&](TovalenRovuvuDE& s) {
    given = storyElement->AddComponent<tv::AudioSource>();
    // Ambience normally loops, so switching it off here would reveal a story that reapplies its
    // own settings to a given source.
    given->loop = false;
    s.ambienceSource = given;
  });
  ASSERT_NE(story->bgmSource, nullptr);
  ASSERT_NE(story->sfxSource, nullptr);
  ASSERT_NE(story->voiceSource, nullptr);
  EXPECT_EQ(story->bgmSource->element(), storyElement);
  EXPECT_TRUE(story->bgmSource->loop);
  EXPECT_FALSE(story->bgmSource->playOnAwake);
  EXPECT_FALSE(story->sfxSource->loop);
  // A source given with the scene is kept with its own settings
  EXPECT_EQ(story->ambienceSource, given);
  EXPECT_FALSE(given->loop);
  // A second call must reuse the three sources made at start and the given one; otherwise the
  // count below would exceed four.
  story->EnsureAudioSources();
  int sources = 0;
  for (const auto& c : storyElement->components()) sources += dynamic_cast<tv::AudioSource*>(c.get()) != nullptr;
  EXPECT_EQ(sources, 4);  // music, ambience, effects, voice
}

TEST_F(AudioChannels, RegistryKeysAreIdAndPathAndMissesAreRetried) {
  AddAudio();
  EXPECT_EQ(story->audioCache.at("theme"), theme);
  EXPECT_EQ(story->audioCache.at("Music/theme"), theme);
  EXPECT_EQ(story->audioCache.at("storm"), rain);
  // Two usable rows with two keys each: "theme", "Music/theme", "storm" and "Audio/rain".
  EXPECT_EQ(story->audioCache.size(), 4u);
  EXPECT_EQ(story->GetAudioClip("rain"), rain);  // the "Audio/" convention
  EXPECT_EQ(story->GetAudioClip("late"), nullptr);
  // A miss must leave no entry behind. A cached null would keep hiding the clip that is given on
  // the next line.
  EXPECT_EQ(story->audioCache.count("late"), 0u);
  auto late = GiveClip("Audio/late");
  EXPECT_EQ(story->GetAudioClip("late"), late);
  EXPECT_EQ(story->GetAudioClip(""), nullptr);
}

TEST_F(AudioChannels, SameIdKeepsTheTrackAndReappliesTheVolume) {
  AddAudio();
  story->PlayBgm("daily_loop");
  ASSERT_TRUE(story->bgmSource->isPlaying());
  EXPECT_EQ(story->bgmSource->clip, daily);
  EXPECT_TRUE(story->bgmSource->loop);
  EXPECT_EQ(Heard(story->bgmSource)->volume, 0.55f);

  story->bgmVolume = 0.2f;
  // The id is already playing, so the call must not restart the track but still has to copy the
  // new volume to the source. The start count stays at 1.
  story->PlayBgm("daily_loop");
  Step();  // volume changes reach the mixer with the frame
  EXPECT_EQ(MusicStarts(), 1);
  EXPECT_EQ(story->bgmSource->volume, 0.2f);
  EXPECT_EQ(Heard(story->bgmSource)->volume, 0.2f);
  EXPECT_EQ(story->currentBgmId, "daily_loop");
}

TEST_F(AudioChannels, AnotherIdForTheSameClipKeepsTheTrackAndRecordsTheId) {
  AddAudio();
  story->PlayBgm("theme");
  story->PlayBgm("Music/theme");  // the row's path
  EXPECT_EQ(story->currentBgmId, "Music/theme");
  // A registry row whose path is the one the convention finds for another id
  story->PlayBgm("rain");
  story->PlayBgm("storm");
  // Four calls but two different clips: "theme" and "Music/theme" share the first start, "rain"
  // and "storm" the second.
  EXPECT_EQ(MusicStarts(), 2);
  EXPECT_EQ(story->currentBgmId, "storm");
  EXPECT_EQ(Heard(story->bgmSource)->clipPath, "Audio/rain");
}

TEST_F(AudioChannels, MissingClipLeavesMusicAndIdAlone) {
  AddAudio();
  story->PlayBgm("daily_loop");
  // The failed lookup must change nothing. Recording the unknown id would make currentBgmId
  // disagree with the clip that goes on playing.
  story->PlayBgm("no_such_track");
  EXPECT_TRUE(story->bgmSource->isPlaying());
  EXPECT_EQ(story->bgmSource->clip, daily);
  EXPECT_EQ(story->currentBgmId, "daily_loop");
  EXPECT_EQ(MusicStarts(), 1);
}

TEST_F(AudioChannels, StopInAnyCaseStopsAndStoppedTrackRestarts) {
  AddAudio();
  // The spellings show that the stop word is compared without regard to case, on both channels.
  // Stopping also empties the recorded id, so it does not name a track that is silent.
  for (const char* stop : {"stop", "STOP", "sToP"}) {
    story->PlayBgm("daily_loop");
    story->PlayAmbience("rain");
    story->PlayBgm(stop);
    story->PlayAmbience(stop);
    EXPECT_FALSE(story->bgmSource->isPlaying()) << stop;
    EXPECT_FALSE(story->ambienceSource->isPlaying()) << stop;
    EXPECT_EQ(story->currentBgmId, "") << stop;
    EXPECT_EQ(story->currentAmbId, "") << stop;
  }
  // Each round started the stopped track again from the beginning
  EXPECT_EQ(MusicStarts(), 3);
}

TEST_F(AudioChannels, AmbienceIsItsOwnLoopingChannel) {
  AddAudio();
  story->ambienceVolume = 0.3f;
  story->PlayBgm("daily_loop");
  story->PlayAmbience("rain");
  // The repeated id must not restart the loop, hence a play count of 1.
  story->PlayAmbience("rain");
  EXPECT_EQ(story->currentAmbId, "rain");
  EXPECT_EQ(Heard(story->ambienceSource)->playCount, 1);
  EXPECT_TRUE(Heard(story->ambienceSource)->loop);
  EXPECT_EQ(Heard(story->ambienceSource)->volume, 0.3f);
  story->StopAmbience();
  EXPECT_TRUE(story->bgmSource->isPlaying());
}

TEST_F(AudioChannels, EffectsAreOneShotsMixedOverEachOther) {
  // A clip with the name of the stop word makes the difference visible: PlaySfx has to play it
  // like any other id.
  GiveClip("Audio/stop");
  AddAudio();
  story->PlaySfx("click");
  story->PlaySfx("click");
  story->PlaySfx("stop");  // no stop word for effects
  story->PlaySfx("missing");
  // Four calls give three one-shots, click, click and stop; the missing clip adds none. The first
  // two share a frame, so the second effect does not wait for the first or replace it.
  ASSERT_EQ(mixer.oneShots().size(), 3u);
  EXPECT_EQ(mixer.oneShots()[1].clipPath, "Audio/click");
  EXPECT_EQ(mixer.oneShots()[1].volumeScale, 0.65f);
  EXPECT_EQ(mixer.oneShots()[1].frame, mixer.oneShots()[0].frame);
  EXPECT_EQ(mixer.oneShots()[2].clipPath, "Audio/stop");
  EXPECT_EQ(mixer.oneShots()[0].sourceId, story->sfxSource->sourceId());
}

TEST_F(AudioChannels, SwitchOffStartsNothingAndIgnoresStopWords) {
  AddAudio();
  story->PlayBgm("daily_loop");
  // Turning the switch off does not silence what is already playing; it makes the later Play calls
  // return without effect, the one with the stop word included. StopBgm at the end does not depend
  // on the switch.
  story->enableBgm = false;
  story->PlayBgm("theme");
  story->PlayAmbience("rain");
  story->PlaySfx("click");
  story->PlayBgm("stop");
  EXPECT_EQ(story->bgmSource->clip, daily);
  EXPECT_TRUE(story->bgmSource->isPlaying());
  // No record at all means that the ambience source never reached the mixer.
  EXPECT_EQ(Heard(story->ambienceSource), nullptr);
  EXPECT_TRUE(mixer.oneShots().empty());
  EXPECT_EQ(story->currentBgmId, "daily_loop");
  EXPECT_EQ(story->currentAmbId, "");
  // The direct stop still works
  story->StopBgm();
  EXPECT_FALSE(story->bgmSource->isPlaying());
  EXPECT_EQ(story->currentBgmId, "");
}

TEST_F(AudioChannels, SwitchOffFromTheStartLeavesTheMixerSilent) {
  AddAudio([](TovalenRovuvuDE& s) { s.enableBgm = false; });
  story->PlayBgm("daily_loop");
  story->PlayAmbience("rain");
  story->PlaySfx("click");
  Step();
  // The mixer may know the sources even when nothing was played, so the test looks at their
  // playing state instead of expecting an empty list.
  for (const auto& [id, state] : mixer.sources()) EXPECT_FALSE(state.playing) << id;
  EXPECT_TRUE(mixer.oneShots().empty());
}

}  // namespace
}  // namespace tovalen
