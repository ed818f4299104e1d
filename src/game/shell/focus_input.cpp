// Keyboard and controller focus (enableKeyboardFocus): the arrows and Tab move a visible
// focus through the buttons of the layer on top (the privacy panel, the confirmation, an
// open panel, the name entry, the menu, the ending, the choices or the quick menu), and
// Return or Space takes the focused button. A controller's A, B and pad arrive as Return,
// Escape and the arrows; its shoulder buttons toggle skip and auto on the game screen.
// A press, click or touch hides the focus. On the game screen (the quick menu, the
// choices) the focus appears only on request (Up, Down or Tab), so Return and Space still
// advance; Left and Right step through the rollback there unless they move the focus.
#include <algorithm>
#include <optional>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/focus_navigation.hpp"
#include "engine/ui/image.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen {

namespace {

constexpr tv::Color FocusColor{0.98f, 0.80f, 0.52f, 1};
constexpr float FocusFrameWidth = 6;

bool AnyPointer(const tv::Input& input) {
  return input.GetMouseButtonDown() || input.GetKeyDown(tv::Key::MouseRight) ||
         (input.touchCount() > 0 && input.GetTouch(0).phase == tv::TouchPhase::Began);
}

}  // namespace

tv::Element* TovalenRovuvuDE::FocusLayer(bool& quickMenu) {
  quickMenu = false;
  auto shown = [](tv::Element* e) { return e && e->activeInHierarchy(); };
  // The UI table's focus layers, the top one first; the leave question (built in code)
  // lies over all of them but the privacy panel
  const bool leaveQuestion = LeaveQuestionOpen();
  for (std::size_t row : UiFocusOrder) {
    const UiRef& ref = UiTable[row];
    if (leaveQuestion && ref.role != UiRole::Panel) return comfort.leaveQuestion;
    if (tv::Element* root = ref.Root(*this); shown(root)) return root;
  }
  if (leaveQuestion) return comfort.leaveQuestion;
  if (!shown(gameRoot) || introPlaying) return nullptr;
  if (shown(choiceContainer) && !choiceContainer->children().empty()) return choiceContainer;
  quickMenu = true;
  return gameRoot;
}

bool TovalenRovuvuDE::HandleFocusInput() {
  const tv::Input& input = engine().input;
  if (AnyPointer(input)) {
    comfort.keyboardMode = false;
    SetFocusShown(false);
    return false;
  }
  bool quickMenu = false;
  tv::Element* layer = FocusLayer(quickMenu);
  std::vector<tv::Button*> buttons = layer ? tv::FocusableButtons(*layer) : std::vector<tv::Button*>{};
  tv::Button* focused = comfort.focused;
  const bool inLayer = focused && std::find(buttons.begin(), buttons.end(), focused) != buttons.end();
  if (!inLayer) {
    // A new layer: keyboard players find its first button focused (not on the game screen,
    // where Return and Space advance until an arrow asks for the focus);
    // the name entry, the confirmation and the privacy panel offer their yes first
    tv::Button* first = buttons.empty() ? nullptr : buttons.front();
    for (tv::Button* preferred : {nameConfirmButton.get(), confirmYesButton.get(), privacyAgreeButton.get()}) {
      if (preferred && std::find(buttons.begin(), buttons.end(), preferred) != buttons.end()) first = preferred;
    }
    const bool gameScreen = quickMenu || layer == choiceContainer.get();
    comfort.focused = (comfort.keyboardMode && !gameScreen) ? first : nullptr;
    SetFocusShown(comfort.focused != nullptr);
    focused = comfort.focused;
  }

  std::optional<tv::FocusMove> move;
  if (input.GetKeyDown(tv::Key::Up)) move = tv::FocusMove::Up;
  if (input.GetKeyDown(tv::Key::Down)) move = tv::FocusMove::Down;
  if (input.GetKeyDown(tv::Key::Left)) move = tv::FocusMove::Left;
  if (input.GetKeyDown(tv::Key::Right)) move = tv::FocusMove::Right;
  if (input.GetKeyDown(tv::Key::Tab)) {
    move = input.GetKey(tv::Key::LeftShift) ? tv::FocusMove::Previous : tv::FocusMove::Next;
  }
  // Typing into a field: Space is a character, and Return is the field's (or the dialog's)
  tv::EventSystem* dispatcher = tv::EventSystem::current(engine());
  const bool typing = dispatcher && dispatcher->focusedInputField();
  const bool take = !typing && (input.GetKeyDown(tv::Key::Return) || input.GetKeyDown(tv::Key::Space));
  if (move || take || input.GetKeyDown(tv::Key::Escape)) comfort.keyboardMode = true;

  if (move) {
    // On the game screen Left and Right belong to the rollback unless they move a focus
    // already asked for (Up, Down or Tab ask for it)
    const bool sideways = *move == tv::FocusMove::Left || *move == tv::FocusMove::Right;
    const bool gameScreen = quickMenu || layer == choiceContainer.get();
    if (buttons.empty() || (gameScreen && !comfort.focusShown && sideways)) return false;
    tv::Button* next = comfort.focusShown ? tv::MoveFocus(buttons, focused, *move) : buttons.front();
    if (gameScreen && sideways && comfort.focusShown && next == focused) return false;
    comfort.focused = next;
    SetFocusShown(true);
    return true;
  }
  if (take && comfort.focusShown && focused && inLayer) {
    focused->Click();
    return true;
  }
  SetFocusShown(comfort.focusShown);  // the mark follows a button that moved or went
  return false;
}

void TovalenRovuvuDE::SetFocusShown(bool shown) {
  tv::Button* focused = comfort.focused;
  comfort.focusShown = shown && focused;
  if (!comfort.focusShown) {
    if (comfort.focusMark) comfort.focusMark->SetActive(false);
    return;
  }
  tv::Element* target = focused->element();
  if (!comfort.focusMark) {
    // A frame of four edges, drawn over the button it is a child of
    tv::Element* mark = CreateUIObject("FocusMark", target);
    const std::pair<tv::Vec2, tv::Vec2> edges[] = {
        {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
    for (const auto& [from, to] : edges) {
      tv::Element* edge = CreateUIObject("FocusMarkEdge", mark);
      const bool across = from.y == to.y;
      tv::Vec2 grow = across ? tv::Vec2{0, FocusFrameWidth / 2} : tv::Vec2{FocusFrameWidth / 2, 0};
      StretchRect(&edge->rect, from, to, tv::Vec2{0, 0} - grow, grow);
      auto* image = edge->AddComponent<tv::Image>();
      image->color = FocusColor;
      image->raycastTarget = false;
    }
    comfort.focusMark = mark;
  }
  tv::Element* mark = comfort.focusMark;
  if (mark->parent() != target) mark->SetParent(target);
  StretchRect(&mark->rect, {0, 0}, {1, 1}, {-FocusFrameWidth, -FocusFrameWidth}, {FocusFrameWidth, FocusFrameWidth});
  mark->SetSiblingIndex(static_cast<int>(target->children().size()) - 1);
  mark->SetActive(true);
}

}  // namespace tovalen
