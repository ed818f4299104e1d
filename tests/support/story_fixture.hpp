// Test fixture for the story component on the headless engine fixture
// (support/headless_fixture.hpp: engine, mixer, resources, frames): a minimal game
// screen built in code (canvas, name and dialogue labels, choice container, auto and
// skip buttons with labels, a stand-in save panel) and the component with a script given
// as its scriptAsset.
//
//   class Playback : public StoryFixture {};
//   TEST_F(Playback, X) {
//     AddStory("#NODE a\n你好");
//     StartGame();
//     StepSeconds(0.5);
//     EXPECT_EQ(bodyText->text, "你好");
//   }
//
// The scene's references are given to the component directly, as a scene description
// would; start-up goes to the main menu (no intro, no consent gate, no ads) and
// StartGame enters the game screen and starts a node, as a new game after naming does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/resource_loader.hpp"
#include "engine/ui/shown_text.hpp"
#include "engine/config.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"
#include "support/headless_fixture.hpp"

namespace tovalen {

class StoryFixture : public tv::testing::EngineFixture {
 protected:
  static constexpr double Frame = tv::config::FrameStep;

  StoryFixture() : resources(UseResources()) {
    scene = engine.CreateScene("Main");
    canvasElement = engine.CreateElement("Canvas", nullptr, scene);
    canvas = canvasElement->AddComponent<tv::Canvas>();
    gameRoot = engine.CreateElement("GameRoot", canvasElement);
    nameText = engine.CreateElement("NameText", gameRoot)->AddComponent<tv::Text>();
    bodyText = engine.CreateElement("DialogueText", gameRoot)->AddComponent<tv::Text>();
    choiceContainer = engine.CreateElement("ChoiceContainer", gameRoot);
    choiceContainer->SetActive(false);
    autoButton = MakeButton("Button_Auto", "自动", &autoLabel);
    skipButton = MakeButton("Button_Skip", "快进", &skipLabel);
    saveLoadRoot = engine.CreateElement("SaveLoadPopup", canvasElement);
    saveLoadRoot->SetActive(false);
  }

  // Adds the story component; `configure` runs on it before its creation steps
  TovalenRovuvuDE* AddStory(const std::string& script,
                            const std::function<void(TovalenRovuvuDE&)>& configure = {}) {
    engine.BeginSceneLoad();
    storyElement = engine.CreateElement("Story", nullptr, scene);
    story = storyElement->AddComponent<TovalenRovuvuDE>();
    story->scriptAsset = std::make_shared<tv::TextAsset>(tv::TextAsset{"script", script});
    story->playIntroOnLaunch = false;
    story->forcePrivacyConsentRequired = false;
    story->requirePrivacyConsent = false;
    story->enableTapTapInterstitialAds = false;
    story->canvas = canvas;
    story->gameRoot = gameRoot;
    story->nameText = nameText;
    story->bodyText = bodyText;
    story->choiceContainer = choiceContainer;
    story->autoButtonText = autoLabel;
    story->skipButtonText = skipLabel;
    story->saveLoadRoot = saveLoadRoot;
    if (configure) configure(*story);
    engine.EndSceneLoad();
    Step();  // Start
    return story;
  }

  // Enters the game screen and starts a node (the start node when empty)
  void StartGame(const std::string& nodeId = "") {
    story->ShowOnly(gameRoot);
    gameRoot->SetActive(true);
    story->inMenu = false;
    story->StartNode(nodeId.empty() ? story->startNodeId : nodeId);
  }

  // Steps whole frames until at least `seconds` of game time have passed
  void StepSeconds(double seconds) {
    double end = engine.clock.time() + seconds - 1e-9;
    while (engine.clock.time() < end) Step();
  }
  // Steps until the predicate holds; false when it did not within maxFrames
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    return EngineFixture::StepUntil(done, maxFrames);
  }
  double Now() const { return engine.clock.time(); }
  // What a label shows: the part of its text a typewriter has revealed so far
  static std::string Shown(const tv::Text* label) { return tv::ShownText(*label); }

  std::optional<VNLine> CurrentLine() const {
    if (!story->currentNode || story->currentLineIndex < 0 ||
        story->currentLineIndex >= static_cast<int>(story->currentNode->lines.size())) {
      return std::nullopt;
    }
    return story->currentNode->lines[static_cast<std::size_t>(story->currentLineIndex)];
  }
  // Live children of the choice container (destroyed ones leave at the end of the frame)
  std::vector<tv::Element*> ChoiceButtons() const {
    std::vector<tv::Element*> out;
    for (tv::Element* c : choiceContainer->children()) {
      if (!c->destroyed()) out.push_back(c);
    }
    return out;
  }

  tv::ResourceLoader& resources;
  tv::Scene* scene = nullptr;
  tv::Element* canvasElement = nullptr;
  tv::Canvas* canvas = nullptr;
  tv::Element* gameRoot = nullptr;
  tv::Text* nameText = nullptr;
  tv::Text* bodyText = nullptr;
  tv::Element* choiceContainer = nullptr;
  tv::Button* autoButton = nullptr;
  tv::Button* skipButton = nullptr;
  tv::Text* autoLabel = nullptr;
  tv::Text* skipLabel = nullptr;
  tv::Element* saveLoadRoot = nullptr;
  tv::Element* storyElement = nullptr;
  TovalenRovuvuDE* story = nullptr;

 private:
  tv::Button* MakeButton(const std::string& name, const std::string& label, tv::Text** labelOut) {
    tv::Element* el = engine.CreateElement(name, gameRoot);
    el->AddComponent<tv::Image>();
    auto* button = el->AddComponent<tv::Button>();
    *labelOut = engine.CreateElement("Text", el)->AddComponent<tv::Text>();
    (*labelOut)->text = label;
    return button;
  }
};

}  // namespace tovalen
