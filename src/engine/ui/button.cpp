#include "engine/ui/button.hpp"

#include <algorithm>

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
  Color c = colors.normalColor;
  if (!interactable) {
    c = colors.disabledColor;
  } else if (pressed_) {
    c = colors.pressedColor;
  } else if (hovered_) {
    c = colors.highlightedColor;
  }
  float m = colors.colorMultiplier;
  return {c.r * m, c.g * m, c.b * m, c.a * m};
}

Color Button::Tinted(Color imageColor) const {
  Color t = CurrentTint();
  auto mix = [](float a, float b) { return std::clamp(a * b, 0.0f, 1.0f); };
  return {mix(imageColor.r, t.r), mix(imageColor.g, t.g), mix(imageColor.b, t.b), mix(imageColor.a, t.a)};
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
