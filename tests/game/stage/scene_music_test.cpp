// Scene music rules: the first matching rule applies its music and ambience.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "support/stage_fixture.hpp"

namespace tovalen {
namespace {

class SceneMusic : public StageFixture {
 protected:
  // The name missing_track, used by one rule below, is left out here on purpose.
  void SetUp() override {
    for (const char* id : {"Audio/night", "Audio/rain", "Audio/daily", "Audio/street", "Audio/line_theme"}) {
      GiveClip(id);
    }
  }
  // The rules are copied into the story while it is being set up. The lambda refers to the
  // parameter, so it must run before this function returns.
  void AddRules(std::vector<SceneMusicRule> rules, const std::string& script = "#NODE start\n你好") {
    AddStory(script, [&](TovalenRovuvuDE& s) { s.sceneMusicRules = rules; });
  }
};

TEST_F(SceneMusic, FirstMatchingRuleWinsEvenWithoutItsClip) {
  // The id 雨夜街口 contains both 街 and 雨夜, so either rule could match. The first one ends the search
  // although its track does not exist, and nothing falls through to night and rain.
  AddRules({{"", "街", "missing_track", ""}, {"", "雨夜", "night", "rain"}});
  story->ApplySceneMusicForBackground("雨夜街口");
  EXPECT_EQ(story->currentBgmId, "");
  EXPECT_EQ(story->currentAmbId, "");
}

TEST_F(SceneMusic, MatchesByExactIdOrKeywordsAsWritten) {
  AddRules({{"Backgrounds/03_rainy_night_street", "", "night", "rain"}, {"office", "", "daily", ""},
            {"", "后巷；巷口", "street", ""}});
  story->ApplySceneMusicForBackground("雨夜街口");  // guessed onto that picture, but not that id
  EXPECT_EQ(story->currentBgmId, "");
  story->ApplySceneMusicForBackground("Office");  // exact means case-sensitive
  EXPECT_EQ(story->currentBgmId, "");
  story->ApplySceneMusicForBackground("office");
  EXPECT_EQ(story->currentBgmId, "daily");
  // The id contains 巷口 but not 后巷, so one keyword of the list is enough.
  story->ApplySceneMusicForBackground("巷口夜");
  EXPECT_EQ(story->currentBgmId, "street");
  story->ApplySceneMusicForBackground("Backgrounds/03_rainy_night_street");
  EXPECT_EQ(story->currentBgmId, "night");
  EXPECT_EQ(story->currentAmbId, "rain");
}

TEST_F(SceneMusic, EmptyFieldsLeaveTheirChannelAlone) {
  AddRules({{"music_only", "", "daily", ""}, {"amb_only", "", "", "rain"}, {"", "", "night", "rain"}});
  story->PlayAmbience("rain");
  story->ApplySceneMusicForBackground("music_only");
  EXPECT_EQ(story->currentBgmId, "daily");
  EXPECT_EQ(story->currentAmbId, "rain");
  // Rain is stopped first so that finding it again below can only be the work of the amb_only
  // rule.
  story->StopAmbience();
  story->ApplySceneMusicForBackground("amb_only");
  EXPECT_EQ(story->currentBgmId, "daily");
  EXPECT_EQ(story->currentAmbId, "rain");
  // A rule with neither an id nor keywords matches nothing; an unmatched id changes nothing
  story->ApplySceneMusicForBackground("elsewhere");
  EXPECT_EQ(story->currentBgmId, "daily");
  // An empty background id must not count as equal to the empty id of the third rule, or the music
  // would change to night.
  story->ApplySceneMusicForBackground("");
  EXPECT_EQ(story->currentBgmId, "daily");
}

TEST_F(SceneMusic, AmbienceStopWorksWithTheSwitchOffMusicStopDoesNot) {
  // The two spellings show that the stop word is recognised whatever its case.
  AddRules({{"quiet", "", "STOP", "Stop"}});
  story->PlayBgm("daily");
  story->PlayAmbience("rain");
  story->enableBgm = false;
  story->ApplySceneMusicForBackground("quiet");
  EXPECT_EQ(story->currentAmbId, "");
  EXPECT_FALSE(story->ambienceSource->isPlaying());
  // The music stop was ignored as a whole: both the remembered id and the playing source stay as
  // they were, so the two still agree.
  EXPECT_EQ(story->currentBgmId, "daily");
  EXPECT_TRUE(story->bgmSource->isPlaying());

  // The same rule applied again now stops the music, so the switch alone made the difference.
  story->enableBgm = true;
  story->ApplySceneMusicForBackground("quiet");
  EXPECT_EQ(story->currentBgmId, "");
  EXPECT_FALSE(story->bgmSource->isPlaying());
}

TEST_F(SceneMusic, PlaybackAppliesRulesBeforeTheLineAndKeepsARunningTrack) {
  // The first two lines name the same background and the third a different one that the same rule
  // matches, so the rule is applied again with a track that is already running.
  AddRules({{"", "江边|后巷", "street", "rain"}},
           "#NODE start\n@BG 江边步道\n第一句\n@BG 江边步道\n第二句\n@BG 后巷\n@BGM line_theme\n第三句");
  StartGame();
  EXPECT_EQ(story->currentBgmId, "street");
  story->FinishTypingImmediately();
  story->Next();
  // A restart would keep the same id, so only the play count can reveal it.
  EXPECT_EQ(Heard(story->bgmSource)->playCount, 1);  // same background: not restarted
  story->FinishTypingImmediately();
  story->Next();
  EXPECT_EQ(story->currentBgmId, "line_theme");  // the line's own command comes last
  EXPECT_EQ(story->currentAmbId, "rain");
}

}  // namespace
}  // namespace tovalen
