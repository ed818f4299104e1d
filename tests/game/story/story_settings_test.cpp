/*
 * Checks how settings written in a scene file reach the story component. SceneWith puts a settings
 * object into a small fixed scene, the scene loader builds the elements from it, and the tests
 * look at the component that results or at the load error. The component type is registered with
 * the engine's scene types before loading, and the script inside the settings is parsed when the
 * component is created. A last test reads the help texts kept with the settings.
 */
#include "game/story/story_settings.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/resource_loader.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene_file/scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

using nlohmann::json;

json SceneWith(const json& storySettings) {
  json scene = json::parse(R"({
    "name": "Main",
    "elements": [{
      "name": "Canvas",
      "components": [{"type": "Canvas"}],
      "children": [
        {"name": "NameText", "components": [{"type": "Text"}]},
        {"name": "Body", "components": [{"type": "Text"}]},
        {"name": "Button_Custom", "components": [
          {"type": "Image"},
          {"type": "Button", "settings": {"onClick": [
            {"target": "Story", "component": "TovalenRovuvuDE", "method": "ToggleSkip"}]}}]},
        {"name": "Story", "components": [{"type": "TovalenRovuvuDE"}]}
      ]
    }]
  })");
  // Child 3 is the Story element. An element inserted before it in the scene text shifts this
  // index and would send the settings to another component.
  scene["elements"][0]["children"][3]["components"][0]["settings"] = storySettings;
  return scene;
}

class StorySettings : public ::testing::Test {
 protected:
  // Takes the log of the engine member, which works because engine is declared before resources
  // and so is constructed first.
  StorySettings() : resources(&engine.log) {
    engine.log.echoToStderr = false;
    engine.resources = &resources;
    // The loader finds components by type name, so TovalenRovuvuDE has to be known before a scene
    // naming it is loaded.
    RegisterStoryComponentType();
  }
  tv::Engine engine;
  tv::ResourceLoader resources;
};

TEST_F(StorySettings, SceneValuesOverTheDefaults) {
  // The values cover the different shapes a setting can have: numbers, flags, texts, lists of
  // objects, and references to other elements. A reference may be a bare element name, as for
  // nameText, or a path such as Canvas/Body.
  json settings = {
      {"scriptAsset", {{"text", "#NODE a\n你好"}}},
      {"typewriterInterval", 0.05},
      {"playerName", "阿青"},
      {"playIntroOnLaunch", false},
      {"forcePrivacyConsentRequired", false},
      {"requirePrivacyConsent", false},
      {"enableTapTapInterstitialAds", false},
      {"bgmEntries", {{{"audioId", "rain"}, {"resourcePath", "Audio/rain"}}}},
      {"sceneMusicRules", {{{"backgroundId", "cafe"}, {"keywords", "咖啡|cafe"}, {"bgmId", "daily"}}}},
      {"privacyInspectorChecklist", {{{"isReady", false}, {"itemName", "n"}, {"description", "d"}}}},
      {"nameText", "NameText"},
      {"bodyText", "Canvas/Body"},
  };
  tv::scene::LoadResult r = tv::scene::LoadSceneJson(engine, SceneWith(settings), "test.scene.json");
  ASSERT_TRUE(r) << r.error;
  auto* story = engine.FindActiveComponent<TovalenRovuvuDE>();
  ASSERT_NE(story, nullptr);
  // 0.05 has no exact binary form and is read from a JSON number, so it is compared with a
  // tolerance. The 1.5 below is exact and can be compared directly.
  EXPECT_FLOAT_EQ(story->typewriterInterval, 0.05f);
  EXPECT_EQ(story->playerName, "阿青");
  EXPECT_EQ(story->autoPlayDelay, 1.5f);  // not given: the default
  ASSERT_EQ(story->bgmEntries.size(), 1u);
  EXPECT_EQ(story->bgmEntries[0].resourcePath, "Audio/rain");
  ASSERT_EQ(story->sceneMusicRules.size(), 1u);
  EXPECT_EQ(story->sceneMusicRules[0].keywords, "咖啡|cafe");
  ASSERT_EQ(story->privacyInspectorChecklist.size(), 1u);
  EXPECT_FALSE(story->privacyInspectorChecklist[0].isReady);
  ASSERT_NE(story->nameText, nullptr);
  EXPECT_EQ(story->nameText->element()->name(), "NameText");
  ASSERT_NE(story->bodyText, nullptr);
  EXPECT_EQ(story->bodyText->element()->name(), "Body");
  // The script came with the scene and was loaded at creation
  EXPECT_TRUE(story->isLoaded);
  EXPECT_NE(story->nodes.Find("a"), nullptr);

  // A persistent listener names an operation of the component (a button no binding reaches)
  tv::Element* custom = engine.FindActiveElement("Button_Custom");
  ASSERT_NE(custom, nullptr);
  // The button stands before Story in the scene, so its listener names a target that comes later
  // in the file; the click shows that the link was still made.
  custom->GetComponent<tv::Button>()->onClick.Invoke();
  EXPECT_TRUE(story->skipMode);
}

TEST_F(StorySettings, UnknownSettingIsAnError) {
  tv::scene::LoadResult r =
      tv::scene::LoadSceneJson(engine, SceneWith({{"typewriterIntervall", 0.05}}), "test.scene.json");
  EXPECT_FALSE(r);
  // A misspelt key must fail the load and be named in the message, otherwise the setting would
  // quietly stay at its default.
  EXPECT_NE(r.error.find("typewriterIntervall"), std::string::npos) << r.error;
}

TEST(StorySettingHelp, TextsKeptWithTheirSettings) {
  EXPECT_STREQ(TovalenRovuvuDE::FindSettingHelp("introDuration"), "片头动画时长，默认 60 秒。");
  // A setting without a help text yields null, so callers have to check before using the result as
  // a string.
  EXPECT_EQ(TovalenRovuvuDE::FindSettingHelp("startNodeId"), nullptr);
}

}  // namespace
}  // namespace tovalen
