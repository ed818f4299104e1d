#include "engine/ui/button.hpp"

namespace tv {

void ButtonClickedEvent::AddListener(std::function<void()> listener) {
  if (listener) runtime_.push_back(std::move(listener));
}

void ButtonClickedEvent::RemoveAllListeners() { runtime_.clear(); }

void ButtonClickedEvent::AddPersistentListener(PersistentListener listener) {
  persistent_.push_back(std::move(listener));
}

void ButtonClickedEvent::Invoke() {
  // Copies: a listener may rebind this very event (or destroy the button) while it runs
  std::vector<std::function<void()>> calls;
  calls.reserve(persistent_.size() + runtime_.size());
  for (const PersistentListener& p : persistent_) {
    if (p.call) calls.push_back(p.call);
  }
  calls.insert(calls.end(), runtime_.begin(), runtime_.end());
  for (const auto& call : calls) call();
}

Color Button::CurrentTint() const {
  if (!interactable) return colors.disabledColor;
  if (pressed_) return colors.pressedColor;
  return colors.normalColor;
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

std::unique_ptr<Component> Button::Clone() const {
  auto c = std::make_unique<Button>();
  c->interactable = interactable;
  c->colors = colors;
  for (const auto& p : onClick.persistentListeners()) c->onClick.AddPersistentListener(p);
  return c;
}

}  // namespace tv
