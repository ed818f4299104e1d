/*
 * Runs a button's listeners and works out its tint. Click checks the button's state once and hands
 * over to Invoke, which purges runtime listeners whose owner is gone before calling the rest. The
 * tint is derived from the flags and colours on each request, so a change of either needs no
 * refresh.
 */
#include "engine/ui/button.hpp"

#include <algorithm>

namespace tv {

void ButtonClickedEvent::AddOwnedListener(Component& owner, std::function<void(Component&)> call) {
  Handle<Component> handle(&owner);
  if (handle) runtime_.push_back({handle, std::move(call)});
}

void ButtonClickedEvent::RemoveAllListeners() { runtime_.clear(); }

void ButtonClickedEvent::AddPersistentListener(PersistentListener listener) {
  persistent_.push_back(std::move(listener));
}

void ButtonClickedEvent::Invoke() {
  // Dead listeners are dropped only here or by RemoveAllListeners, so runtimeListenerCount may
  // include them until the next Invoke.
  std::erase_if(runtime_, [](const RuntimeListener& l) { return !l.owner; });
  // Copies: a listener may rebind this very event (or destroy the button) while it runs
  std::vector<std::function<void()>> calls;
  calls.reserve(persistent_.size());
  for (const PersistentListener& p : persistent_) {
    if (p.call) calls.push_back(p.call);
  }
  std::vector<RuntimeListener> owned = runtime_;
  for (const auto& call : calls) call();
  // An owner destroyed by an earlier listener of this click is skipped
  for (const RuntimeListener& l : owned) {
    if (Component* owner = l.owner) l.call(*owner);
  }
}

Color Button::CurrentTint() const {
  Color c = colors.normalColor;
  if (!interactable) {
    c = colors.disabledColor;
  } else if (pointer_.pressed) {
    c = colors.pressedColor;
  } else if (pointer_.hovered) {
    c = colors.highlightedColor;
  }
  float m = colors.colorMultiplier;
  // Not clamped yet: the default normal tint is 0.84 * 1.2 = 1.008, and Tinted limits the product
  // with the image.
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

}  // namespace tv
