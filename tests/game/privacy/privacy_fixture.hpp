// Test fixture for the consent gate and the privacy panel on the headless engine: a
// canvas with the screen roots (all inactive), a settings popup holding the privacy
// button, optionally a privacy panel authored in the scene, an in-memory preference
// store, resources without any policy file, and a scripted Android host.
//
//   class Gate : public PrivacyFixture {};
//   TEST_F(Gate, X) {
//     AddStory();                          // all privacy settings at their defaults
//     EXPECT_TRUE(PanelShown());
//     Click(story->privacyAgreeButton);
//   }
//
// Unlike the shell fixture, consent is required here (the component's defaults); ads
// stay at their default too. The intro is played after consent unless configured off.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/config.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"
#include "support/headless_fixture.hpp"

namespace tovalen {

// An Android host whose stored consent the test decides; counts and records the reads
class ScriptedAndroidHost : public tv::AndroidBridge {
 public:
  bool hasHost() const override { return true; }
  tv::AndroidBoolRead ReadSharedPreferencesBool(std::string_view prefsName, std::string_view key,
                                                bool fallback) override {
    ++reads;
    lastPrefsName = prefsName;
    lastKey = key;
    lastFallback = fallback;
    return answer;
  }

  tv::AndroidBoolRead answer;  // default: false, no failure
  int reads = 0;
  std::string lastPrefsName;
  std::string lastKey;
  bool lastFallback = true;
};

// Calls back when its element becomes active (to look at the world at that moment)
class OnEnableProbe : public tv::Component {
 public:
  std::function<void()> onEnable;
  void OnEnable() override {
    if (onEnable) onEnable();
  }
};

class PrivacyFixture : public tv::testing::EngineFixture {
 protected:
  static constexpr std::string_view ConsentKey = TovalenRovuvuDE::PrivacyConsentKey;

  PrivacyFixture() {
    prefs = tv::PrefStore::OpenInMemory(&engine.log);
    engine.prefs = prefs.get();
    UseResources();  // an empty resources root: no policy files
    scene = engine.CreateScene("Main");
    canvasElement = engine.CreateElement("Canvas", nullptr, scene);
    canvas = canvasElement->AddComponent<tv::Canvas>();
    introRoot = Root("IntroRoot_OneMinute");
    menuRoot = Root("MainMenuRoot");
    gameRoot = Root("GameRoot");
    settingsRoot = Root("SettingsPopup");
    MakeButton("Button_Privacy_Settings", settingsRoot);
  }

  // A privacy panel authored in the scene, inactive, with its three named parts
  void AddScenePanel() {
    scenePanel = Root("PrivacyPolicyRoot");
    engine.CreateElement("PrivacyPolicyContentText", scenePanel)->AddComponent<tv::Text>();
    MakeButton("Button_PrivacyAgree", scenePanel);
    MakeButton("Button_PrivacyReject", scenePanel);
  }

  // Adds the story component (settings at their defaults, then `configure`, as a scene
  // description would give them), runs its creation steps and, unless `start` is false,
  // one frame (Start)
  TovalenRovuvuDE* AddStory(const std::function<void(TovalenRovuvuDE&)>& configure = {}, bool start = true) {
    engine.BeginSceneLoad();
    storyElement = engine.CreateElement("Story", nullptr, scene);
    story = storyElement->AddComponent<TovalenRovuvuDE>();
    story->scriptAsset = std::make_shared<tv::TextAsset>(tv::TextAsset{"script", "#NODE prologue\n甲：第一句\n"});
    if (configure) configure(*story);
    engine.EndSceneLoad();
    if (start) Step();
    return story;
  }

  // One frame with a key pressed and released in it
  void KeyFrame(tv::KeyCode key) {
    StepFrame([key](tv::Input& in) {
      in.PressKey(key);
      in.ReleaseKey(key);
    });
  }

  bool PanelShown() const { return story->privacyRoot && story->privacyRoot->activeSelf(); }
  static std::string LabelOf(const tv::Button* button) {
    if (!button) return "<no button>";
    auto* label = button->element()->GetComponentInChildren<tv::Text>(true);
    return label ? label->text : "<no label>";
  }
  // Clicks as the dispatcher does: only an active, interactable button reacts
  static void Click(tv::Button* button) {
    ASSERT_NE(button, nullptr);
    button->Click();
  }
  tv::Element* Find(const std::string& name) const {
    for (tv::Element* e : engine.allElements()) {
      if (e->name() == name && !e->destroyed()) return e;
    }
    return nullptr;
  }
  template <class T>
  T* FindComponent(const std::string& name) const {
    tv::Element* e = Find(name);
    return e ? e->GetComponent<T>() : nullptr;
  }
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (tv::Element* e : engine.allElements()) n += e->name() == name && !e->destroyed();
    return n;
  }
  tv::Button* MakeButton(const std::string& name, tv::Element* parent) {
    tv::Element* el = engine.CreateElement(name, parent);
    el->AddComponent<tv::Image>();
    auto* button = el->AddComponent<tv::Button>();
    engine.CreateElement("Text", el)->AddComponent<tv::Text>()->text = name;
    return button;
  }

  std::unique_ptr<tv::PrefStore> prefs;
  ScriptedAndroidHost host;
  tv::Scene* scene = nullptr;
  tv::Element* canvasElement = nullptr;
  tv::Canvas* canvas = nullptr;
  tv::Element* introRoot = nullptr;
  tv::Element* menuRoot = nullptr;
  tv::Element* gameRoot = nullptr;
  tv::Element* settingsRoot = nullptr;
  tv::Element* scenePanel = nullptr;
  tv::Element* storyElement = nullptr;
  TovalenRovuvuDE* story = nullptr;

 private:
  tv::Element* Root(const std::string& name) {
    tv::Element* e = engine.CreateElement(name, canvasElement);
    e->rect.anchorMin = {0, 0};
    e->rect.anchorMax = {1, 1};
    e->SetActive(false);
    return e;
  }
};

}  // namespace tovalen
