/*
 * Checks which UI elements the event system reports under a point, and in what order. Tests stack
 * overlapping boxes on a canvas, cast at a pixel position and compare the element names, so each
 * expected list states both membership and front-to-back order. The conditions that exclude an
 * element are covered one by one: activity, enabled state, raycast target, masks, canvas state and
 * scene. Some tests change a setting and cast again at the same point to show that the setting
 * alone makes the difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"
#include "ui_test_support.hpp"

namespace tv {
namespace {

class Raycast : public testing::UiFixture {
 protected:
  // Keeps the order in which RaycastAll returns the hits, so comparing the lists also checks the
  // sorting.
  std::vector<std::string> HitNames(Vec2 p) {
    std::vector<std::string> names;
    for (const RaycastHit& h : eventSystem->RaycastAll(p)) names.push_back(h.element->name());
    return names;
  }
};

TEST_F(Raycast, ReturnsEveryHitTopmostFirst) {
  Element* back = Box("Background", canvasElement, {0, 0, 1920, 1080});
  Element* button = Box("Button", canvasElement, {100, 100, 300, 100});
  button->AddComponent<Button>();
  Element* label = Box("Label", button, {0, 0, 300, 100}, false);
  label->AddComponent<Text>();
  // Added last among its siblings, so it lies in front of the button and its label; a child in
  // turn comes before its parent.
  Element* overlay = Box("Overlay", canvasElement, {0, 0, 1920, 1080});
  (void)back;
  (void)overlay;
  // The overlay lies over the button, which still counts as hit
  EXPECT_EQ(HitNames({150, 150}), (std::vector<std::string>{"Overlay", "Label", "Button", "Background"}));
  EXPECT_EQ(HitNames({1000, 900}), (std::vector<std::string>{"Overlay", "Background"}));
  EXPECT_TRUE(HitNames({-5, 10}).empty());
}

TEST_F(Raycast, IgnoresInactiveDisabledAndNonTargets) {
  Element* a = Box("Inactive", canvasElement, {0, 0, 500, 500});
  a->SetActive(false);
  Element* parentOff = Box("ParentOff", canvasElement, {0, 0, 500, 500}, false);
  // Active in itself, and left out only because its parent is switched off.
  Box("ChildOfInactive", parentOff, {0, 0, 500, 500});
  parentOff->SetActive(false);
  Box("NoTarget", canvasElement, {0, 0, 500, 500})->GetComponent<Image>()->raycastTarget = false;
  Box("Disabled", canvasElement, {0, 0, 500, 500})->GetComponent<Image>()->SetEnabled(false);
  Box("NoGraphic", canvasElement, {0, 0, 500, 500}, false);
  // The one box that meets every condition. All the others cover the same point, so any extra name
  // shows which condition was not applied.
  Box("Hit", canvasElement, {0, 0, 500, 500});
  EXPECT_EQ(HitNames({10, 10}), (std::vector<std::string>{"Hit"}));

  // A canvas that is inactive, or whose raycaster is off, is not cast against
  canvasElement->SetActive(false);
  EXPECT_TRUE(HitNames({10, 10}).empty());
  canvasElement->SetActive(true);
  canvasElement->AddComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_TRUE(HitNames({10, 10}).empty());
}

TEST_F(Raycast, MasksClipTheirDescendants) {
  Element* viewport = Box("Viewport", canvasElement, {100, 100, 200, 200});
  viewport->AddComponent<Mask>()->showMaskGraphic = false;
  // Offsets are relative to the viewport, so the content spans y -200 to 600 in canvas units,
  // while the viewport shows only 100 to 300.
  Element* content = Box("Content", viewport, {0, -300, 200, 800});
  Box("Row", content, {0, 0, 200, 50});
  // Inside the viewport both are hit; the content below the viewport is clipped away
  EXPECT_EQ(HitNames({150, 150}), (std::vector<std::string>{"Content", "Viewport"}));
  EXPECT_TRUE(HitNames({150, 50}).empty());
  EXPECT_EQ(HitNames({150, 200}), (std::vector<std::string>{"Content", "Viewport"}));
  // Without the mask the content is hit at y 50. The viewport is still missing there because its
  // own box starts at 100.
  viewport->GetComponent<Mask>()->SetEnabled(false);
  EXPECT_EQ(HitNames({150, 50}), (std::vector<std::string>{"Content"}));
}

TEST_F(Raycast, CanvasesInFrontToBackOrderAndScaled) {
  Element* second = engine.CreateElement("Canvas2", nullptr, scene);
  Canvas* c2 = second->AddComponent<Canvas>();
  Box("Front", second, {0, 0, 100, 100});
  Box("Back", canvasElement, {0, 0, 100, 100});
  // Same sorting order: the later canvas is in front
  EXPECT_EQ(HitNames({50, 50}), (std::vector<std::string>{"Front", "Back"}));
  // A higher sorting order outranks creation order, which had put the second canvas in front.
  canvas->sortingOrder = 5;
  EXPECT_EQ(HitNames({50, 50}), (std::vector<std::string>{"Back", "Front"}));
  // At twice the reference resolution a 100-unit box covers 200 pixels
  (void)c2;
  engine.screen.width = 3840;
  engine.screen.height = 2160;
  EXPECT_EQ(HitNames({150, 150}).size(), 2u);
  // 250 pixels is beyond the 200 that the scaled boxes cover, though it would be inside if they
  // were scaled by more than 2.5.
  EXPECT_TRUE(HitNames({250, 150}).empty());
}

TEST_F(Raycast, UnloadedScenesAndTemplatesAreNotHit) {
  Box("Hit", canvasElement, {0, 0, 100, 100});
  Element* tmpl = engine.CreateElement("Template");  // no scene
  tmpl->AddComponent<Canvas>();
  Box("InTemplate", tmpl, {0, 0, 100, 100});
  EXPECT_EQ(HitNames({10, 10}), (std::vector<std::string>{"Hit"}));
  // Clearing the flag is enough: the elements still exist and are active, yet they are no longer
  // hit.
  scene->loaded = false;
  EXPECT_TRUE(HitNames({10, 10}).empty());
}

}  // namespace
}  // namespace tv
