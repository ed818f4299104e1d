// Wiring buttons to operations of the story component. Each button carries exactly one
// action attached in code: binding replaces earlier code-attached listeners and keeps
// the listeners that come with the scene description.
#include <variant>

#include "engine/ui/button.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen {

void TovalenRovuvuDE::BindButtons() {
  using S = TovalenRovuvuDE;
  for (const UiNamedButton& b : UiButtonsByName) Bind(b.element, b.click);

  // The button references, each with the action its row of the UI table gives
  for (const UiRef& ref : UiTable) {
    if (ref.click) BindButton(this->*std::get<tv::Handle<tv::Button> S::*>(ref.member), ref.click);
  }
  BindVolumeButtons();
  BindComfortButtons();
}

void TovalenRovuvuDE::Bind(const std::string& name, Action action) {
  BindButton(FindComponentByName<tv::Button>(name), action);
}

void TovalenRovuvuDE::BindButton(tv::Button* button, Action action) {
  // A null field or lookup result is skipped, and the remaining rows are still bound.
  if (!button || !action) return;
  button->onClick.RemoveAllListeners();
  // Captures the member pointer by value, since the parameter is gone by the time of a click; the
  // component comes in as the listener's argument.
  button->onClick.AddListener(*this, [action](TovalenRovuvuDE& story) { (story.*action)(); });
}

}  // namespace tovalen
