/*
 * Loads complete scenes, from the fixture file and from short inline texts, and checks what stands
 * in the engine afterwards: element order, scene fields, component settings, references and
 * listeners. The fixture registers ClickCounter before each test, since a type has to be known
 * before a scene naming it is loaded. Its Awake, defined here, records whether the last element of
 * the file already existed, which ties the load order to something a test can read. Clicks on a
 * loaded button then run through the listeners from the file into registered methods.
 */
#include "engine/scene_file/scene_loader.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "scene_file_test_support.hpp"
#include "support/headless_fixture.hpp"

namespace tv::testing {

// The header only declares this method, so scene_errors_test.cpp, which also registers
// ClickCounter, has to be linked with this file.
void ClickCounter::Awake() {
  ++clickCounterAwakes;
  // The last element of the file exists, with its component, before any Awake runs
  Element* es = engine().FindActiveElement("EventSystem");
  // Stays false in scenes without an "EventSystem" element, so the flag says something only for
  // the nested fixture.
  sawWholeSceneAtAwake = es && es->GetComponent<EventSystem>();
}

namespace {

class SceneLoader : public EngineFixture {
 protected:
  SceneLoader() { RegisterClickCounter(); }
};

// Appends the path of the element before it goes down into the children, so a parent stands
// directly before its subtree.
void Walk(const Element* e, std::vector<std::string>& out) {
  out.push_back(e->Path());
  for (const Element* c : e->children()) Walk(c, out);
}

// Checks the order twice: by walking the tree from the roots, and by the engine's own flat list.
TEST_F(SceneLoader, NestedFixtureBuildsInDepthFirstOrder) {
  scene::LoadResult r = scene::LoadSceneFile(engine, SceneFixture("nested.scene.json"));
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.scene->name, "Nested");
  EXPECT_TRUE(r.scene->loaded);
  std::vector<std::string> order;
  for (const Element* root : r.scene->roots) Walk(root, order);
  // A node before its children, children in file order
  const std::vector<std::string> expected = {
      "Main Camera",
      "Canvas",
      "Canvas/MainMenuRoot",
      "Canvas/MainMenuRoot/Button_Start",
      "Canvas/MainMenuRoot/Button_Start/Button_Start_Text",
      "Canvas/MainMenuRoot/Counter",
      "Canvas/GameRoot",
      "Canvas/GameRoot/NameText",
      "Canvas/GameRoot/ChoiceContainer",
      "Canvas/EndingRoot",
      "Canvas/EndingRoot/EndingCreditsText",
      "Canvas/EndingRoot/Scroll",
      "Canvas/EndingRoot/Scroll/Content",
      "EventSystem",
  };
  EXPECT_EQ(order, expected);
  // The element order of the engine is the same walk
  std::vector<std::string> created;
  for (const Element* e : engine.allElements()) created.push_back(e->Path());
  // The flat list covers the whole engine, not just this scene, so this also requires that nothing
  // else has created elements before the load.
  EXPECT_EQ(created, expected);
}

TEST_F(SceneLoader, MediaMemoryIsTheScenesOrTheDefault) {
  scene::LoadResult asked = scene::LoadSceneText(engine, R"({"name": "A", "mediaMemoryMB": 48, "elements": []})", "a.json");
  ASSERT_TRUE(asked) << asked.error;
  // Megabytes in the file become bytes in the scene: 48 << 20 is 50331648.
  EXPECT_EQ(asked.scene->mediaMemoryBytes, std::size_t{48} << 20);
  scene::LoadResult plain = scene::LoadSceneText(engine, R"({"name": "B", "elements": []})", "b.json");
  ASSERT_TRUE(plain) << plain.error;
  // 0 stands for "not given" here and cannot be mistaken for a request, because the loader refuses
  // values below 16.
  EXPECT_EQ(plain.scene->mediaMemoryBytes, 0u);
}

TEST_F(SceneLoader, PresentationFieldsAreKeptAsGiven) {
  scene::LoadResult r = scene::LoadSceneText(
      engine, R"({"name": "A", "gameTitle": "岸灯", "icon": "Icons/app", "themeColor": "#1A2b3C", "elements": []})",
      "a.json");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.scene->gameTitle, "岸灯");
  EXPECT_EQ(r.scene->icon, "Icons/app");
  // The exception to "as given": the colour's hex digits are stored in lower case.
  EXPECT_EQ(r.scene->themeColor, "#1a2b3c");
  scene::LoadResult plain = scene::LoadSceneText(engine, R"({"name": "B", "elements": []})", "b.json");
  ASSERT_TRUE(plain) << plain.error;
  EXPECT_TRUE(plain.scene->gameTitle.empty() && plain.scene->icon.empty() && plain.scene->themeColor.empty());
}

// The expected values mirror nested.scene.json, and children are picked by index, so a change to
// values or child order in that file has to be followed here.
TEST_F(SceneLoader, SettingsReferencesAndListenersAreApplied) {
  scene::LoadResult r = scene::LoadSceneFile(engine, SceneFixture("nested.scene.json"));
  ASSERT_TRUE(r) << r.error;
  Camera* cam = Camera::main(engine);
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->backgroundColor, Color::Black());

  Element* canvasEl = engine.FindActiveElement("Canvas");
  ASSERT_NE(canvasEl, nullptr);
  EXPECT_NE(canvasEl->GetComponent<GraphicRaycaster>(), nullptr);
  Element* menu = engine.FindActiveElement("MainMenuRoot");
  auto* bg = menu->GetComponent<Image>();
  EXPECT_NEAR(bg->color.r, 26 / 255.0f, 1e-6);
  EXPECT_EQ(bg->color.a, 1);

  Element* startEl = engine.FindActiveElement("Button_Start");
  EXPECT_EQ(startEl->GetComponent<Image>()->color.a, 1);  // [r, g, b] is opaque
  auto* label = startEl->children()[0]->GetComponent<Text>();
  EXPECT_EQ(label->text, "开始游戏");
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  ASSERT_NE(label->font, nullptr);
  EXPECT_EQ(label->font->families, (std::vector<std::string>{"Noto Sans CJK SC", "Arial"}));
  // Anchors place the button in the 1920 x 1080 canvas
  RectF rect = WorldRect(*startEl);
  // 768 is 0.4 of the canvas width 1920, and the height 108 is 0.1 of 1080.
  EXPECT_NEAR(rect.x, 768, 1e-3);
  EXPECT_NEAR(rect.height, 108, 1e-3);

  // The scene's listener calls the counter; a code listener added later joins it
  auto* button = startEl->GetComponent<Button>();
  auto* counter = engine.FindActiveElement("Counter")->GetComponent<ClickCounter>();
  EXPECT_EQ(counter->step, 2);
  EXPECT_TRUE(counter->sawWholeSceneAtAwake);
  // Only the listener from the file counts as persistent, which is what lets it survive
  // RemoveAllListeners below.
  EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1);
  int code = 0;
  button->onClick.AddListener(*counter, [&](ClickCounter&) { ++code; });
  // Drops the code listener added just before but not the one from the file. After one click the
  // counter has gone from 0 to 2, its step, and code is 1 instead of 2.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(*counter, [&](ClickCounter&) { ++code; });
  button->Click();
  EXPECT_EQ(counter->count, 2);
  EXPECT_EQ(code, 1);

  // Inactive subtrees are built, inactive, with their settings
  Element* game = nullptr;
  // GameRoot is inactive, so it is searched in the list of all elements and not with
  // FindActiveElement.
  for (Element* e : engine.allElements()) {
    if (e->name() == "GameRoot") game = e;
  }
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->activeSelf());
  Element* nameText = game->children()[0];
  EXPECT_EQ(nameText->rect.SizeDelta(), (Vec2{600, 80}));
  EXPECT_EQ(nameText->rect.AnchoredPosition(), (Vec2{0, -400}));
  EXPECT_EQ(nameText->GetComponent<Text>()->font->builtinName, "Arial.ttf");
  auto* list = game->children()[1]->GetComponent<VerticalLayoutGroup>();
  EXPECT_EQ(list->spacing, 12);
  EXPECT_EQ(list->padding.top, 8);
  EXPECT_FALSE(list->childForceExpandHeight);

  // Index 2 is EndingRoot, after MainMenuRoot and GameRoot.
  Element* ending = game->parent()->children()[2];
  EXPECT_FALSE(ending->children()[0]->GetComponent<Text>()->enabled());
  auto* scroll = ending->children()[1]->GetComponent<ScrollRect>();
  EXPECT_EQ(scroll->content, ending->children()[1]->children()[0]);
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
  EXPECT_FALSE(scroll->horizontal);
}

TEST_F(SceneLoader, ListenerTargetDestroyedLaterIsSkipped) {
  scene::LoadResult r = scene::LoadSceneFile(engine, SceneFixture("nested.scene.json"));
  ASSERT_TRUE(r) << r.error;
  auto* button = engine.FindActiveElement("Button_Start")->GetComponent<Button>();
  // The Step after this lets the destruction take effect, so the click meets a listener whose
  // target is really gone.
  engine.Destroy(engine.FindActiveElement("Counter"));
  Step();
  button->Click();  // no crash, nothing to call
  EXPECT_EQ(engine.FindActiveElement("Counter"), nullptr);
}

}  // namespace
}  // namespace tv::testing

namespace tv::testing {
namespace {

class Lamp : public Component {
 public:
  bool on = false;
};

// Registers a type without naming it as a template argument, so the registry has no static type to
// search the target for.
TEST_F(SceneLoader, PlainRegistrationFindsListenerTargetsByTheTypeMade) {
  // Factory and Apply only: listener targets are found by the dynamic type the factory made
  scene::RegisterComponentType(
      "Lamp", [](Element& e) -> Component* { return e.AddComponent<Lamp>(); },
      [](Component& c, scene::SettingsReader& r) { r.Read("on", static_cast<Lamp&>(c).on); });
  // Receives the base class, so the cast relies on the registry passing only the component found
  // under "Lamp".
  scene::RegisterMethod("Lamp", "Toggle", [](Component& c) { static_cast<Lamp&>(c).on = !static_cast<Lamp&>(c).on; });
  scene::LoadResult r = scene::LoadSceneText(engine, R"({"name": "S", "elements": [
      {"name": "Lamp", "components": [{"type": "Lamp", "settings": {"on": true}}]},
      {"name": "Switch", "components": [{"type": "Button", "settings": {
        "onClick": [{"target": "Lamp", "component": "Lamp", "method": "Toggle"}]}}]}
    ]})", "lamp.json");
  ASSERT_TRUE(r) << r.error;
  auto* lamp = r.scene->roots[0]->GetComponent<Lamp>();
  EXPECT_TRUE(lamp->on);
  r.scene->roots[1]->GetComponent<Button>()->Click();
  // The file switched the lamp on, so a single call of Toggle turns it off; no call, or two, would
  // leave it on.
  EXPECT_FALSE(lamp->on);
}

}  // namespace
}  // namespace tv::testing
