#include "engine/ui/button.hpp"

#include <gtest/gtest.h>

#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "ui_test_support.hpp"

namespace tv {
namespace {

class ButtonTest : public testing::UiFixture {
 protected:
  ButtonTest() {
    element = Box("Button_Start", canvasElement, {100, 100, 300, 100});
    button = element->AddComponent<Button>();
    Element* label = Box("Button_Start_Text", element, {0, 0, 300, 100}, false);
    label->AddComponent<Text>();
  }
  // Code-attached binding as the game does it: replace earlier code listeners
  void Bind(std::function<void()> action) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*button, [action = std::move(action)](Button&) { action(); });
  }
  Element* element;
  Button* button;
};

TEST_F(ButtonTest, BindingTwiceKeepsOneCodeListenerAndTheSceneListener) {
  int scene = 0, first = 0, second = 0;
  button->onClick.AddPersistentListener({"Canvas/Target", "Story", "Ping", [&] { ++scene; }});
  Bind([&] { ++first; });
  Bind([&] { ++second; });
  EXPECT_EQ(button->onClick.runtimeListenerCount(), 1);
  EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1);
  Click({150, 150});  // on the label child: the button above it takes the click
  EXPECT_EQ(scene, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
  int clicks = 0;
  Bind([&] { ++clicks; });
  Element* other = Box("Other", canvasElement, {600, 100, 300, 100});
  other->AddComponent<Button>();

  MouseDown({150, 150});
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(clicks, 0);  // nothing on press
  MouseUp({650, 150});   // released over another button
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isPressed());

  // Held and slid off, the button looks pressed only while the pointer is back over it
  MouseDown({150, 150});
  MouseMove({650, 150});
  EXPECT_FALSE(button->isPressed());
  MouseMove({160, 150});
  EXPECT_TRUE(button->isPressed());
  MouseUp({160, 150});
  EXPECT_EQ(clicks, 1);

  MouseDown({650, 150});
  MouseUp({150, 150});  // pressed elsewhere, released here
  EXPECT_EQ(clicks, 1);

  Click({150, 150});
  EXPECT_EQ(clicks, 2);

  button->interactable = false;
  Click({150, 150});
  EXPECT_EQ(clicks, 2);
  button->interactable = true;

  // A panel lying over the button takes the press
  Element* cover = Box("Cover", canvasElement, {0, 0, 1920, 1080});
  Click({150, 150});
  EXPECT_EQ(clicks, 2);
  cover->SetActive(false);
  Click({150, 150});
  EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, TouchTapClicksAndDragOfAScrollViewDoesNot) {
  int clicks = 0;
  Bind([&] { ++clicks; });
  TouchFrame(3, TouchPhase::Began, {150, 150});
  TouchFrame(3, TouchPhase::Stationary, {150, 150});
  TouchFrame(3, TouchPhase::Ended, {152, 149});
  EXPECT_EQ(clicks, 1);

  // Put the button inside a scroll view: dragging over it scrolls instead of clicking
  Element* scrollEl = Box("Scroll", canvasElement, {0, 0, 1000, 1000});
  auto* scroll = scrollEl->AddComponent<ScrollRect>();
  Element* content = Box("Content", scrollEl, {0, 0, 1000, 3000}, false);
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  scroll->inertia = false;
  element->SetParent(content);
  TouchFrame(1, TouchPhase::Began, {150, 150});
  TouchFrame(1, TouchPhase::Moved, {150, 250});
  EXPECT_FALSE(button->isPressed());
  TouchFrame(1, TouchPhase::Ended, {150, 250});
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(content->rect.offsetMin.y, 100, 1e-3);  // followed the finger
  // A tap that stays within the threshold is still a click
  TouchFrame(1, TouchPhase::Began, {150, 250});
  TouchFrame(1, TouchPhase::Ended, {155, 252});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ListenerMayRebindOrDestroyDuringItsClick) {
  int later = 0;
  Bind([&] {
    Bind([&] { ++later; });
    engine.Destroy(element);
  });
  Click({150, 150});
  EXPECT_EQ(later, 0);
  Step();
  EXPECT_EQ(engine.FindActiveElement("Button_Start"), nullptr);
  Click({150, 150});  // nothing left to press; no crash
}

TEST_F(ButtonTest, ListenerOfADestroyedOwnerIsSkippedAndDropped) {
  struct Owner : Component {};
  Element* first = engine.CreateElement("First", nullptr, scene);
  Element* second = engine.CreateElement("Second", nullptr, scene);
  int firstCalls = 0, secondCalls = 0;
  // The first listener destroys the second one's owner within the same click
  button->onClick.AddListener(*first->AddComponent<Owner>(), [&](Owner&) {
    ++firstCalls;
    engine.Destroy(second);
  });
  button->onClick.AddListener(*second->AddComponent<Owner>(), [&](Owner&) { ++secondCalls; });
  Click({150, 150});  // the click's frame frees the second owner
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  engine.Destroy(first);
  Step();
  Click({150, 150});  // a call now would reach freed owners
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(button->onClick.runtimeListenerCount(), 0);
}

TEST_F(ButtonTest, CloneAndDuplicateKeepSceneListenersOnly) {
  int scene = 0, code = 0;
  button->onClick.AddPersistentListener({"X", "Story", "Ping", [&] { ++scene; }});
  Bind([&] { ++code; });
  Element* copy = engine.Duplicate(*element);
  auto* copied = copy->GetComponent<Button>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->onClick.GetPersistentEventCount(), 1);
  EXPECT_EQ(copied->onClick.runtimeListenerCount(), 0);
  ASSERT_EQ(copy->children().size(), 1u);
  EXPECT_NE(copy->children()[0]->GetComponent<Text>(), nullptr);
  copied->Click();
  EXPECT_EQ(scene, 1);
  EXPECT_EQ(code, 0);
}

TEST_F(ButtonTest, DuplicateOfAPressedButtonIsAtRest) {
  button->interactable = false;
  button->Press();
  button->SetHovered(true);
  auto* copied = engine.Duplicate(*element)->GetComponent<Button>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->interactable);
  EXPECT_FALSE(copied->isPressed());
  EXPECT_FALSE(copied->isHovered());
  EXPECT_TRUE(button->isPressed());
}

}  // namespace
}  // namespace tv
