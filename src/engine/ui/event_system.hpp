// UI input dispatch: reads engine.input each frame (mouse, or touches when there are any)
// and delivers presses, clicks, drags and focus to the UI; answers ray casts.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   engine.CreateElement("EventSystem", nullptr, scene)->AddComponent<tv::EventSystem>();
//   tv::EventSystem* es = tv::EventSystem::current(engine);
//   for (const tv::RaycastHit& hit : es->RaycastAll(screenPoint)) hits.push_back(hit.element);
//
// Only the current dispatcher (the first active, enabled one in the loaded scenes)
// dispatches. A press goes to the topmost hit; the nearest Button, InputField or
// ScrollRect at or above it receives it. A click is a release over the same interactable
// button; a drag of more than dragThreshold pixels goes to the nearest scroll view and
// cancels the click. Pressing anywhere else takes the focus from the focused input field.
// Typed text, the IME composition, Backspace and Return go to the focused field. The
// mouse wheel scrolls the nearest scroll view under the pointer; the interactable button
// under a present mouse is hovered.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/not_copied.hpp"

namespace tv {

class Button;
class Canvas;
class Element;
class Engine;
class Graphic;
class InputField;
class ScrollRect;

struct RaycastHit {
  Element* element = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

// Marks a canvas as receiving pointer input. Canvases are ray-cast whether or not they
// carry one; a canvas whose raycaster is disabled is not.
class GraphicRaycaster : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<GraphicRaycaster>(*this); }
};

class EventSystem : public Component {
 public:
  // Pixels a pointer must move from its press before a drag begins
  float dragThreshold = 10;

  // The dispatcher in charge: first active, enabled EventSystem in the loaded scenes
  static EventSystem* current(Engine& engine);

  // Every ray-cast target under the point (pixels, bottom-left), topmost first:
  // active Image/Text graphics with raycastTarget, inside every enclosing mask, on
  // canvases in front-to-back order (higher sortingOrder first)
  std::vector<RaycastHit> RaycastAll(Vec2 screenPoint) const;
  // The topmost of them; null over nothing
  Element* TopAt(Vec2 screenPoint) const;

  // Whether a pointer pressed or clicked an interactable button in this frame or the one
  // before: that pointer input was the button's, and is no tap for anything else
  bool ButtonTookPointerRecently() const;

  // Focus
  InputField* focusedInputField() const;
  void SetFocus(InputField* field);

  int UpdateOrder() const override { return -1000000; }
  void Update() override;
  void OnDisable() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<EventSystem>(*this); }

 private:
  // Anything under a pointer may be destroyed between frames: elements are held as handles
  struct Pointer {
    Vec2 pressPosition;
    Handle<Element> button;      // element of the pressed interactable button
    Handle<Element> dragTarget;  // element of the scroll view that would take a drag
    bool dragging = false;
    bool eligibleForClick = false;
  };
  void PointerDown(int id, Vec2 position);
  void PointerMove(int id, Vec2 position);
  void PointerUp(int id, Vec2 position, bool canceled);
  void ProcessText();
  void UpdateHover(bool mouse);
  void Scroll(Vec2 position, Vec2 steps);
  void MarkButtonPointer();

  // What is being dispatched (a copy starts with none of it)
  struct Dispatch {
    std::unordered_map<int, Pointer> pointers;
    Handle<InputField> focused;
    Handle<Element> hovered;
    bool buttonPointerSeen = false;
    std::uint64_t buttonPointerFrame = 0;
  };
  NotCopied<Dispatch> dispatch_;
};

}  // namespace tv
