// Hiding the text box to look at the picture: right click, H (enableHideTextBox) or the
// quick menu's "Button_HideTextBox" hide the box, the quick menu and any choices; the
// next tap, click or key brings back exactly what was hidden and does nothing else. The
// game screen's other comfort keys are read here too: quick save and load, and the
// rollback's (wheel up, Page Up, Left or a back swipe back; wheel down, Page Down and
// Right forward while rolled back).
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

bool AnyKey(const tv::Input& input) {
  for (tv::KeyCode key : {tv::Key::Space, tv::Key::Return, tv::Key::H, tv::Key::MouseRight}) {
    if (input.GetKeyDown(key)) return true;
  }
  return false;
}

bool AnyTap(const tv::Input& input) {
  if (input.GetMouseButtonDown()) return true;
  // A touch counts when it ends: its end would otherwise be the advance
  return input.touchCount() > 0 && input.GetTouch(0).phase == tv::TouchPhase::Ended;
}

}  // namespace

bool TovalenRovuvuDE::HandleComfortInput() {
  const tv::Input& input = engine().input;
  if (comfort.textBoxHidden) {
    // The press that hid the box (its button's) is not also the one that brings it back
    if (AnyKey(input) || (AnyTap(input) && !PointerTakenByButton())) ShowTextBox();
    return true;
  }
  if (AnyOverlayOpen()) return false;
  if (enableQuickSave && input.GetKeyDown(tv::Key::F5)) {
    QuickSave();
    return true;
  }
  if (enableQuickSave && input.GetKeyDown(tv::Key::F9)) {
    QuickLoad();
    return true;
  }
  if (enableHideTextBox && (input.GetKeyDown(tv::Key::H) || input.GetKeyDown(tv::Key::MouseRight))) {
    HideTextBox();
    return true;
  }
  if (enableKeyboardFocus && input.GetKeyDown(tv::Key::PadLeftShoulder)) {
    ToggleSkip();
    return true;
  }
  if (enableKeyboardFocus && input.GetKeyDown(tv::Key::PadRightShoulder)) {
    ToggleAuto();
    return true;
  }
  if (enableRollback) {
    if (input.mouseScrollDelta().y > 0 || input.GetKeyDown(tv::Key::PageUp) || input.GetKeyDown(tv::Key::Left) ||
        WasBackSwipeThisFrame()) {
      RollBack();
      return true;
    }
    if (rollback.rolledBack() && (input.mouseScrollDelta().y < 0 || input.GetKeyDown(tv::Key::PageDown) ||
                                  input.GetKeyDown(tv::Key::Right))) {
      Next();
      return true;
    }
  }
  return false;
}

bool TovalenRovuvuDE::WasBackSwipeThisFrame() {
  // A single finger drawn to the right, mostly level (too far to be a tap); one that
  // began over a button is no swipe
  const tv::Input& input = engine().input;
  if (input.touchCount() != 1) {
    comfort.swipeTracked = false;
    return false;
  }
  const tv::Touch& touch = input.GetTouch(0);
  if (touch.phase == tv::TouchPhase::Began) {
    comfort.swipeStart = touch.position;
    comfort.swipeTracked = !IsScreenPositionOverButton(touch.position);
    return false;
  }
  if (touch.phase != tv::TouchPhase::Ended || !comfort.swipeTracked) return false;
  comfort.swipeTracked = false;
  tv::Vec2 moved = touch.position - comfort.swipeStart;
  const float minimum = BackSwipeScreenFraction * static_cast<float>(engine().screen.width);
  return moved.x >= minimum && std::abs(moved.y) * 2 <= moved.x;
}

void TovalenRovuvuDE::BindComfortButtons() {
  BindComfortSettings();
  Bind("Button_QuickSave", &TovalenRovuvuDE::QuickSave);
  Bind("Button_QuickLoad", &TovalenRovuvuDE::QuickLoad);
  Bind("Button_HideTextBox", &TovalenRovuvuDE::HideTextBox);
  if (askBeforeLeaving) {
    Bind("Button_Menu", &TovalenRovuvuDE::LeaveToMainMenu);
    tv::Handle<TovalenRovuvuDE> self(this);
    engine().closeRequested = [self] { return self && self->AskBeforeClosing(); };
  }
}

void TovalenRovuvuDE::HideTextBox() {
  if (comfort.textBoxHidden || inMenu || !gameRoot || !gameRoot->activeInHierarchy()) return;
  // The box holding the body text and the name, the quick menu and the choices
  std::vector<tv::Element*> parts{TextBoxElement(), FindElementByName("GameToolbar"), choiceContainer};
  if (nameText) {
    bool inBox = false;
    for (tv::Element* e = nameText->element(); e && !inBox; e = e->parent()) inBox = e == parts[0];
    if (!inBox) parts.push_back(nameText->element());
  }
  comfort.hiddenByPlayer.clear();
  for (tv::Element* part : parts) {
    if (part && part->activeSelf()) {
      part->SetActive(false);
      comfort.hiddenByPlayer.emplace_back(part);
    }
  }
  comfort.textBoxHidden = true;
}

void TovalenRovuvuDE::ShowTextBox() {
  if (!comfort.textBoxHidden) return;
  for (tv::Element* part : comfort.hiddenByPlayer) {
    // Choices taken away meanwhile leave no empty veil behind
    if (part && (part != choiceContainer || !part->children().empty())) part->SetActive(true);
  }
  comfort.hiddenByPlayer.clear();
  comfort.textBoxHidden = false;
}

}  // namespace tovalen
