// Test fixture for the game shell on the headless engine: a whole scene built in code
// with every named element of the game's screens and popups under one canvas, the
// story component added with a short script, an in-memory preference store, and
// frames fed with scripted input.
//
//   class Screens : public ShellFixture {};
//   TEST_F(Screens, X) {
//     AddStory();                                    // creation steps, then Start
//     Frame([](tv::Input& in) { in.PressKey(tv::Key::Escape); });
//     EXPECT_TRUE(engine.quitRequested());
//   }
//
// The story finds its references by name, as with a scene that gives none. By default
// consent is not required, ads are off and the intro is not played; `configure` runs
// on the component before its creation steps to change that. Screen 1920x1080 pixels,
// canvas reference 1920x1080, so one canvas unit is one pixel. Screen roots and popups
// stretch over the canvas; buttons sit where the builder puts them ("Button_Menu" in the
// top-right corner, 1728..1920 x 972..1080), all others in a point at (0, 0).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/audio_clip.hpp"
#include "engine/config.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"
#include "support/headless_fixture.hpp"

namespace tovalen {

class ShellFixture : public tv::testing::EngineFixture {
 protected:
  static constexpr double FrameSeconds = tv::config::FrameStep;

  ShellFixture() {
    prefs = tv::PrefStore::OpenInMemory(&engine.log);
    engine.prefs = prefs.get();
    // The four music clips of the default settings, given in memory
    for (const char* id : {"main_loop", "opening_tovalen", "daily_loop", "ending_tovalen"}) {
      UseResources().AddAudioClip(std::string("Audio/") + id, std::make_shared<tv::AudioClip>(tv::AudioClip{id, "", 60}));
    }
    scene = engine.CreateScene("Main");
    canvasElement = engine.CreateElement("Canvas", nullptr, scene);
    canvas = canvasElement->AddComponent<tv::Canvas>();
    BuildScreens();
  }

  // Adds the story component and runs its creation steps, then one frame (Start) unless
  // `start` is false
  TovalenRovuvuDE* AddStory(const std::function<void(TovalenRovuvuDE&)>& configure = {},
                            const std::string& script = "#NODE prologue\n甲：第一句\n甲：第二句\n",
                            bool start = true) {
    engine.BeginSceneLoad();
    storyElement = engine.CreateElement("Story", nullptr, scene);
    story = storyElement->AddComponent<TovalenRovuvuDE>();
    story->scriptAsset = std::make_shared<tv::TextAsset>(tv::TextAsset{"script", script});
    story->forcePrivacyConsentRequired = false;
    story->requirePrivacyConsent = false;
    story->playIntroOnLaunch = false;
    story->enableTapTapInterstitialAds = false;
    if (configure) configure(*story);
    engine.EndSceneLoad();
    if (start) Frame();
    return story;
  }

  // One frame; `feed` puts this frame's input in after the previous frame's is cleared
  void Frame(const std::function<void(tv::Input&)>& feed = {}, double seconds = FrameSeconds) {
    StepFrame(feed, seconds);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // One frame with the first finger in the given phase at the position
  void TouchFrame(tv::TouchPhase phase, tv::Vec2 position, double seconds = FrameSeconds) {
    Frame([&](tv::Input& in) { in.SetTouches({tv::Touch{0, phase, position}}); }, seconds);
  }
  void KeyFrame(tv::KeyCode key) {
    Frame([key](tv::Input& in) {
      in.PressKey(key);
      in.ReleaseKey(key);
    });
  }

  // Makes a button with an image and a child label "Text"; at (0, 0) unless placed
  tv::Button* MakeButton(const std::string& name, tv::Element* parent, tv::Vec2 anchorMin = {0, 0},
                         tv::Vec2 anchorMax = {0, 0}) {
    tv::Element* el = engine.CreateElement(name, parent);
    el->rect.anchorMin = anchorMin;
    el->rect.anchorMax = anchorMax;
    el->AddComponent<tv::Image>();
    auto* button = el->AddComponent<tv::Button>();
    tv::Element* label = engine.CreateElement("Text", el);
    label->rect.anchorMin = {0, 0};
    label->rect.anchorMax = {1, 1};
    label->AddComponent<tv::Text>()->text = name;
    return button;
  }
  tv::Element* Find(const std::string& name) const {
    for (tv::Element* e : engine.allElements()) {
      if (e->name() == name && !e->destroyed()) return e;
    }
    return nullptr;
  }
  // Clicks a button through its onClick event, as the dispatcher does
  void Click(const std::string& name) {
    tv::Element* e = Find(name);
    ASSERT_NE(e, nullptr) << name;
    auto* b = e->GetComponent<tv::Button>();
    ASSERT_NE(b, nullptr) << name;
    b->onClick.Invoke();
  }

  std::unique_ptr<tv::PrefStore> prefs;
  tv::Scene* scene = nullptr;
  tv::Element* canvasElement = nullptr;
  tv::Canvas* canvas = nullptr;
  tv::Element* introRoot = nullptr;
  tv::Element* menuRoot = nullptr;
  tv::Element* nameRoot = nullptr;
  tv::Element* gameRoot = nullptr;
  tv::Element* endingRoot = nullptr;
  tv::Element* saveLoadRoot = nullptr;
  tv::Element* confirmRoot = nullptr;
  tv::Element* historyRoot = nullptr;
  tv::Element* settingsRoot = nullptr;
  tv::Element* galleryRoot = nullptr;
  tv::Element* privacyRoot = nullptr;
  tv::Element* storyElement = nullptr;
  TovalenRovuvuDE* story = nullptr;

 private:
  tv::Element* Root(const std::string& name, bool active) {
    tv::Element* e = engine.CreateElement(name, canvasElement);
    e->rect.anchorMin = {0, 0};
    e->rect.anchorMax = {1, 1};
    e->SetActive(active);
    return e;
  }
  tv::Text* Label(const std::string& name, tv::Element* parent) {
    return engine.CreateElement(name, parent)->AddComponent<tv::Text>();
  }
  tv::Image* Picture(const std::string& name, tv::Element* parent) {
    return engine.CreateElement(name, parent)->AddComponent<tv::Image>();
  }

  void BuildScreens() {
    introRoot = Root("IntroRoot_OneMinute", true);
    Label("IntroTitleText", introRoot)->color = {0.9f, 0.8f, 0.7f, 0};
    Label("IntroSubtitleText", introRoot);
    Label("IntroProgressText", introRoot);
    tv::Image* fill = Picture("IntroProgressFill", introRoot);
    fill->type = tv::Image::ImageType::Filled;
    fill->fillAmount = 0;

    menuRoot = Root("MainMenuRoot", true);
    for (const char* n : {"Button_Start", "Button_Continue", "Button_Load_Menu", "Button_Settings_Menu", "Button_Quit"}) {
      MakeButton(n, menuRoot);
    }

    nameRoot = Root("NameInputRoot", false);
    tv::Element* field = engine.CreateElement("PlayerNameInput", nameRoot);
    field->AddComponent<tv::Image>();
    auto* input = field->AddComponent<tv::InputField>();
    input->textComponent = Label("Text", field);
    Label("NameInputErrorText", nameRoot);
    MakeButton("Button_NameConfirm", nameRoot);
    MakeButton("Button_NameBack", nameRoot);

    gameRoot = Root("GameRoot", false);
    tv::Image* bg = Picture("BackgroundImage", gameRoot);
    bg->element()->rect.anchorMin = {0, 0};
    bg->element()->rect.anchorMax = {1, 1};
    for (const char* n : {"Portrait_Left", "Portrait_Center", "Portrait_Right"}) Picture(n, gameRoot);
    Label("NameText", gameRoot);
    Label("DialogueText", gameRoot);
    engine.CreateElement("ChoiceContainer", gameRoot);
    MakeButton("Button_Menu", gameRoot, {0.9f, 0.9f}, {1, 1});
    for (const char* n : {"Button_Auto", "Button_Skip", "Button_SavePopup", "Button_LoadPopup", "Button_History",
                          "Button_Settings_Game"}) {
      MakeButton(n, gameRoot);
    }

    endingRoot = Root("EndingRoot", false);
    Label("EndingTitleText", endingRoot);
    tv::Text* credits = Label("EndingCreditsText", endingRoot);
    credits->element()->rect.anchorMin = {0, 0};
    credits->element()->rect.anchorMax = {1, 0};
    credits->element()->rect.offsetMin = {0, -400};
    credits->element()->rect.offsetMax = {0, 0};
    MakeButton("Button_EndingBackMenu", endingRoot);

    saveLoadRoot = Root("SaveLoadPopup", false);
    Label("SaveLoadTitle", saveLoadRoot);
    Label("SavePageText", saveLoadRoot);
    engine.CreateElement("SaveSlotGrid", saveLoadRoot);
    for (const char* n : {"Button_SavePrev", "Button_SaveNext", "Button_Close_SaveLoad"}) MakeButton(n, saveLoadRoot);

    confirmRoot = Root("SaveLoadConfirmPopup", false);
    Label("ConfirmTitleText", confirmRoot);
    Label("ConfirmMessageText", confirmRoot);
    MakeButton("Button_Confirm_SaveLoad_Yes", confirmRoot);
    MakeButton("Button_Confirm_SaveLoad_No", confirmRoot);

    historyRoot = Root("HistoryPopup", false);
    Label("HistoryText", historyRoot);
    Label("HistoryPageText", historyRoot);
    for (const char* n : {"Button_HistoryPrev", "Button_HistoryNext", "Button_Close_History"}) {
      MakeButton(n, historyRoot);
    }

    settingsRoot = Root("SettingsPopup", false);
    for (const char* n : {"Button_TextFaster", "Button_TextSlower", "Button_Close_Settings", "Button_Privacy_Settings"}) {
      MakeButton(n, settingsRoot);
    }

    galleryRoot = Root("CGGalleryRoot", false);

    privacyRoot = Root("PrivacyPolicyRoot", false);
    Label("PrivacyPolicyContentText", privacyRoot);
    MakeButton("Button_PrivacyAgree", privacyRoot);
    MakeButton("Button_PrivacyReject", privacyRoot);
  }
};

}  // namespace tovalen
