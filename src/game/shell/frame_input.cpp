// Per-frame input: intro skip, leaving the ending, Escape (also the Android back key),
// advancing by tap, click or key, and skip mode while Left Control is held. Buttons get
// their clicks from the UI dispatcher, which runs before this step; a tap or click meant
// for a button or input field is not also taken as an advance, nor as any other tap in
// that frame or the next (the tap that agrees to the privacy policy does not also skip
// the intro it starts). With ignoreButtonClickForAdvance clear, a tap on a button of the
// game screen runs the button and advances, unless that press brought the game screen up. With keyboardConfirmsDialogs, Return confirms the name entry and
// the save/load confirmation, and Escape cancels that confirmation.
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

void TovalenRovuvuDE::Update() {
  const tv::Input& input = engine().input;
  // Shown before this frame's clicks ran: a press that brought the game screen up is not
  // also a tap on it
  gameScreenShownBefore = gameScreenShownLastUpdate;
  gameScreenShownLastUpdate = gameRoot && gameRoot->activeSelf();
  if (enableKeyboardFocus && HandleFocusInput()) return;
  if (LeaveQuestionOpen()) {
    // Only its buttons; Escape is its no
    if (input.GetKeyDown(tv::Key::Escape)) CloseLeaveQuestion();
    return;
  }
  // While the privacy panel is up only its buttons take input
  if (privacyRoot && privacyRoot->activeSelf()) return;

  if (introPlaying) {
    if (allowSkipIntro && AnySimpleAdvanceInput()) FinishIntro();
    return;
  }
  if (endingPlaying) {
    if (AnySimpleAdvanceInput()) FinishEndingAndReturnMenu();
    return;
  }

  if (keyboardConfirmsDialogs && HandleDialogKeys()) return;
  if (input.GetKeyDown(tv::Key::Escape)) {
    if (nameRoot && nameRoot->activeSelf()) {
      ShowMainMenu();
    } else if (AnyOverlayOpen()) {
      CloseAllOverlays();
    } else if (inMenu) {
      QuitGame();
    } else {
      LeaveToMainMenu();
    }
    return;
  }
  if (inMenu) return;
  if (HandleComfortInput()) return;

  // A tap and a key in the same frame advance twice
  if (clickAnywhereToAdvance && WasAdvanceTapThisFrame()) Next();
  if (input.GetKeyDown(tv::Key::Space) || input.GetKeyDown(tv::Key::Return)) Next();

  if (enableSkip) {
    if (input.GetKeyDown(tv::Key::LeftControl)) SetSkip(true);
    if (input.GetKeyUp(tv::Key::LeftControl)) SetSkip(false);
  }
}

bool TovalenRovuvuDE::HandleDialogKeys() {
  const tv::Input& input = engine().input;
  bool confirm = input.GetKeyDown(tv::Key::Return);
  if (confirmRoot && confirmRoot->activeSelf() && (confirm || input.GetKeyDown(tv::Key::Escape))) {
    confirm ? ConfirmPendingSaveLoad() : CancelPendingSaveLoad();
    return true;
  }
  if (confirm && nameRoot && nameRoot->activeSelf()) {
    ConfirmNameAndStart();
    return true;
  }
  return false;
}

bool TovalenRovuvuDE::PointerTakenByButton() {
  tv::EventSystem* dispatcher = tv::EventSystem::current(engine());
  return dispatcher && dispatcher->ButtonTookPointerRecently();
}

bool TovalenRovuvuDE::ButtonTapAlsoAdvances() {
  // With ignoreButtonClickForAdvance clear a button on the game screen both acts and advances,
  // unless the press changed the screen (the game screen came up with it)
  return !ignoreButtonClickForAdvance && gameScreenShownBefore;
}

bool TovalenRovuvuDE::AnySimpleAdvanceInput() {
  const tv::Input& input = engine().input;
  if (input.GetKeyDown(tv::Key::Space) || input.GetKeyDown(tv::Key::Return) || input.GetKeyDown(tv::Key::Escape)) {
    return true;
  }
  // A press or tap that a button took does one thing only: the button's
  if (PointerTakenByButton()) return false;
  if (input.GetMouseButtonDown()) return true;
  if (input.touchSupported && input.touchCount() > 0) return input.GetTouch(0).phase == tv::TouchPhase::Ended;
  return false;
}

bool TovalenRovuvuDE::WasAdvanceTapThisFrame() {
  if (AnyOverlayOpen()) return false;
  const tv::Input& input = engine().input;

  // Touch path: a touch advances when it is released; the mouse is not consulted
  if (mobileTouchMode && input.touchSupported && input.touchCount() > 0) {
    if (ignoreMultiTouchForAdvance && input.touchCount() != 1) return false;
    const tv::Touch& touch = input.GetTouch(0);
    auto now = static_cast<float>(engine().clock.realTimeSinceStartup());
    switch (touch.phase) {
      case tv::TouchPhase::Began:
        touchStartPosition = touch.position;
        touchStartTime = now;
        touchBeganOnButton = ignoreButtonClickForAdvance && IsScreenPositionOverButton(touch.position);
        return false;
      case tv::TouchPhase::Ended: {
        if (touchBeganOnButton) return false;
        tv::Vec2 moved = touch.position - touchStartPosition;
        if (moved.x * moved.x + moved.y * moved.y > TapMaxMovePixels * TapMaxMovePixels) return false;
        if (now - touchStartTime > TapMaxDurationSeconds) return false;
        if (ignoreButtonClickForAdvance && IsScreenPositionOverButton(touch.position)) return false;
        return ButtonTapAlsoAdvances() || !PointerTakenByButton();
      }
      case tv::TouchPhase::Moved:
      case tv::TouchPhase::Stationary:
      case tv::TouchPhase::Canceled:
        return false;
    }
    return false;
  }

  // Mouse path: a click advances when it is pressed
  if (input.GetMouseButtonDown()) return CanAdvanceByClick() && (ButtonTapAlsoAdvances() || !PointerTakenByButton());
  return false;
}

bool TovalenRovuvuDE::CanAdvanceByClick() {
  if (AnyOverlayOpen()) return false;
  if (!ignoreButtonClickForAdvance) return true;
  return !IsScreenPositionOverButton(engine().input.mouseDownPosition());
}

bool TovalenRovuvuDE::IsScreenPositionOverButton(tv::Vec2 screenPosition) {
  tv::EventSystem* dispatcher = tv::EventSystem::current(engine());
  if (!dispatcher) return false;
  // Every hit counts, not only the topmost, and so does a non-interactable button
  for (const tv::RaycastHit& hit : dispatcher->RaycastAll(screenPosition)) {
    for (tv::Element* e = hit.element; e; e = e->parent()) {
      if (e->GetComponent<tv::Button>() || e->GetComponent<tv::InputField>()) return true;
    }
  }
  return false;
}

}  // namespace tovalen
