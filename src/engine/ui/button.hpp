// Button: a clickable element. A click is a press and a release over the same button
// while it is interactable; the EventSystem detects it and calls Press()/Click().
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto* b = el->AddComponent<tv::Button>();
//   b->onClick.RemoveAllListeners();          // drops code-attached listeners only
//   b->onClick.AddListener(*this, [](Game& game) { game.StartNewGame(); });
//
// onClick holds two kinds of listeners: persistent ones (from the scene description,
// resolved to calls when the scene is loaded) and runtime ones attached in code. A
// runtime listener carries its owner, a component, and is called with it; it captures no
// pointer to it: once the owner is destroyed the listener is skipped and dropped. A copy
// of the event (and Clone()) takes the persistent listeners only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/not_copied.hpp"

namespace tv {

class ButtonClickedEvent {
 public:
  // A listener given with the scene: target element path, component type and method
  struct PersistentListener {
    std::string target;
    std::string component;
    std::string method;
    std::function<void()> call;  // empty: not resolved, invoking does nothing
  };

  // Runtime (code-attached) listeners, called with their owner while it lives
  template <class C>
  void AddListener(C& owner, std::type_identity_t<std::function<void(C&)>> listener) {
    static_assert(std::is_base_of_v<Component, C>, "a listener's owner is a component");
    if (!listener) return;
    AddOwnedListener(owner, [listener = std::move(listener)](Component& c) { listener(static_cast<C&>(c)); });
  }
  // Removes every code-attached listener; persistent listeners stay
  void RemoveAllListeners();
  int runtimeListenerCount() const { return static_cast<int>(runtime_.size()); }

  // Persistent listeners
  void AddPersistentListener(PersistentListener listener);
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  const std::vector<PersistentListener>& persistentListeners() const { return persistent_; }

  // Persistent listeners first, then runtime ones, each in the order added. Listeners
  // may rebind the event while it runs; the calls of this invocation are fixed at its start.
  void Invoke();

 private:
  struct RuntimeListener {
    Handle<Component> owner;
    std::function<void(Component&)> call;
  };
  void AddOwnedListener(Component& owner, std::function<void(Component&)> call);

  std::vector<PersistentListener> persistent_;
  NotCopied<std::vector<RuntimeListener>> runtime_;
};

// Tints the back end multiplies into the button's own image for its states, each
// scaled by colorMultiplier (the product is clamped to 0..1). With the defaults a
// button looks as its image at rest, brighter under the mouse, darker while held and
// dim and faded while it is not interactable.
struct ColorBlock {
  Color normalColor{0.84f, 0.84f, 0.84f, 1};
  Color highlightedColor = Color::White();
  Color pressedColor{0.64f, 0.64f, 0.64f, 1};
  Color disabledColor{0.5f, 0.5f, 0.5f, 0.42f};
  float colorMultiplier = 1.2f;
};

class Button : public Component {
 public:
  bool interactable = true;
  ButtonClickedEvent onClick;
  ColorBlock colors;

  // Pointer state (set by the EventSystem)
  bool isPressed() const { return pointer_.pressed; }
  bool isHovered() const { return pointer_.hovered; }
  // Tint for the current state (disabled, then pressed, then hovered), multiplier applied
  Color CurrentTint() const;
  // The image colour as drawn: colour times tint, clamped
  Color Tinted(Color imageColor) const;

  // Called by the EventSystem; Click invokes onClick when interactable and active
  void Press() { pointer_.pressed = true; }
  void Release() { pointer_.pressed = false; }
  void SetHovered(bool hovered) { pointer_.hovered = hovered; }
  void Click();

  void OnDisable() override { pointer_ = PointerState{}; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }

 private:
  struct PointerState {
    bool pressed = false;
    bool hovered = false;
  };
  NotCopied<PointerState> pointer_;
};

}  // namespace tv
