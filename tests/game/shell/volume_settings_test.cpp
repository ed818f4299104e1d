/*
 * Clicks the settings panel's volume and text speed buttons and follows each change to the
 * component's field, the playing source, the stored preference and the label. Volumes are
 * fractions in the component but whole percentages in the preferences, so 0.6 is stored as 60.
 * Stored values are read when a story is added, which is why the tests set preferences or destroy
 * the old story before adding one.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

class VolumeSettings : public ShellFixture {
 protected:
  // The settings panel's controls, as the demo scene names them
  void AddControls() {
    // Button names are built from the row, such as Button_BgmVolumeUp, and the tests click them by
    // that name.
    for (const char* row : {"Bgm", "Ambience", "Sfx"}) {
      MakeButton(std::string("Button_") + row + "VolumeDown", settingsRoot);
      MakeButton(std::string("Button_") + row + "VolumeUp", settingsRoot);
      engine.CreateElement(std::string(row) + "VolumeText", settingsRoot)->AddComponent<tv::Text>();
    }
    engine.CreateElement("TextSpeedLevelText", settingsRoot)->AddComponent<tv::Text>();
  }
  // The element must exist and carry a Text, as neither is checked.
  std::string LabelOf(const std::string& name) { return Find(name)->GetComponent<tv::Text>()->text; }
};

TEST_F(VolumeSettings, StepsOfTenPercentAppliedAtOnceAndStored) {
  AddControls();
  AddStory();
  story->PlayBgm("main_loop");
  story->OpenSettingsPanel();
  EXPECT_EQ(LabelOf("BgmVolumeText"), "55%");
  EXPECT_EQ(LabelOf("TextSpeedLevelText"), "25 / 30");

  Click("Button_BgmVolumeUp");  // 0.55 goes to the next step, 60 %
  EXPECT_FLOAT_EQ(story->bgmVolume, 0.6f);
  EXPECT_FLOAT_EQ(story->bgmSource->volume, 0.6f) << "the playing music follows at once";
  EXPECT_EQ(prefs->GetInt(TovalenRovuvuDE::BgmVolumeKey, -1), 60);
  EXPECT_FALSE(prefs->hasUnsavedChanges());
  EXPECT_EQ(LabelOf("BgmVolumeText"), "60%");
  // Four clicks lead from 60 to 100; the other two must leave it there.
  for (int i = 0; i < 6; ++i) Click("Button_BgmVolumeUp");
  EXPECT_EQ(prefs->GetInt(TovalenRovuvuDE::BgmVolumeKey, -1), 100);
  // Ten steps cover the whole range, so twelve reach 0 from any start and also try to go below it.
  for (int i = 0; i < 12; ++i) Click("Button_SfxVolumeDown");
  EXPECT_FLOAT_EQ(story->sfxVolume, 0);
  Click("Button_AmbienceVolumeDown");  // 0.32 goes to 30 %
  EXPECT_EQ(prefs->GetInt(TovalenRovuvuDE::AmbienceVolumeKey, -1), 30);

  Click("Button_TextFaster");
  EXPECT_EQ(LabelOf("TextSpeedLevelText"), "26 / 30");

  // The next start applies what was stored
  engine.Destroy(storyElement);
  Frame();
  AddStory();
  EXPECT_FLOAT_EQ(story->bgmVolume, 1);
  EXPECT_FLOAT_EQ(story->ambienceVolume, 0.3f);
  EXPECT_FLOAT_EQ(story->sfxVolume, 0);
}

// Stored at 0 %: every new clip of a later scene starts silent, and a step down stays at 0
TEST_F(VolumeSettings, StoredZeroHoldsForNewMusicAndAStepDownKeepsIt) {
  AddControls();
  // Written before the story is added, so that its start picks them up.
  prefs->SetInt(TovalenRovuvuDE::BgmVolumeKey, 0);
  prefs->SetInt(TovalenRovuvuDE::AmbienceVolumeKey, 0);
  AddStory();
  story->PlayBgm("main_loop");
  story->PlayAmbience("rain");
  story->PlayBgm("daily_loop");
  EXPECT_FLOAT_EQ(story->bgmSource->volume, 0);
  EXPECT_FLOAT_EQ(story->ambienceSource->volume, 0);
  story->OpenSettingsPanel();
  Click("Button_BgmVolumeDown");
  EXPECT_FLOAT_EQ(story->bgmSource->volume, 0);
  EXPECT_EQ(prefs->GetInt(TovalenRovuvuDE::BgmVolumeKey, -1), 0);
  EXPECT_EQ(LabelOf("BgmVolumeText"), "0%");
}

TEST_F(VolumeSettings, ASceneWithoutTheControlsKeepsItsVolumesAndStoresNothing) {
  AddStory();
  story->OpenSettingsPanel();
  // Called directly, since this scene has no button for it; changing the text speed must not store
  // volumes as a side effect.
  story->FasterText();
  EXPECT_FLOAT_EQ(story->bgmVolume, 0.55f);
  EXPECT_FALSE(prefs->HasKey(TovalenRovuvuDE::BgmVolumeKey));
  EXPECT_FALSE(prefs->HasKey(TovalenRovuvuDE::SfxVolumeKey));
}

}  // namespace
}  // namespace tovalen
