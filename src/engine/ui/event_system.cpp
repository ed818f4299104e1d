/*
 * Turns a frame's input into presses, clicks, drags, scrolling, hover and typed text. Update sends
 * the touches or, when there are none, the mouse through PointerDown, PointerMove and PointerUp,
 * then refreshes the hover and passes text to the focused field. A record in dispatch_.pointers
 * lasts from a pointer's press to its release and holds the pressed button and the drag target.
 * Handlers can change the scene in between, so both are fetched again and tested for null at each
 * use.
 */
#include "engine/ui/event_system.hpp"

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace tv {

namespace {

// Mouse pointer id; touches use their finger ids
constexpr int MousePointer = -1;

// The element that takes a click: the nearest at or above the hit with an enabled
// Button or InputField (a non-interactable button still takes it, and does nothing)
Element* ClickHandlerOf(Element* hit) {
  for (Element* e = hit; e; e = e->parent()) {
    if (auto* b = e->GetComponent<Button>(); b && b->enabled()) return e;
    if (auto* f = e->GetComponent<InputField>(); f && f->enabled()) return e;
  }
  return nullptr;
}

// Searched separately from the click handler, so a press on a button inside a scroll view has both
// targets until movement decides between click and drag.
Element* DragHandlerOf(Element* hit) {
  for (Element* e = hit; e; e = e->parent()) {
    if (auto* s = e->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return e;
  }
  return nullptr;
}

}  // namespace

// Update compares itself with this result, so among several enabled event systems only the first
// one found handles input.
EventSystem* EventSystem::current(Engine& engine) {
  for (Element* e : engine.allElements()) {
    if (e->destroyed() || !e->scene() || !e->scene()->loaded || !e->activeInHierarchy()) continue;
    for (const auto& c : e->components()) {
      auto* es = dynamic_cast<EventSystem*>(c.get());
      if (es && es->enabled()) return es;
    }
  }
  return nullptr;
}

// The field's own flag is tested too, so a field that has ended its editing by itself no longer
// counts as focused.
InputField* EventSystem::focusedInputField() const {
  return dispatch_.focused && dispatch_.focused->isFocused() ? dispatch_.focused.get() : nullptr;
}

void EventSystem::SetFocus(InputField* field) {
  InputField* previous = focusedInputField();
  // Cleared before the old field is deactivated, so a call back into SetFocus from there finds no
  // focus to take away.
  dispatch_.focused = nullptr;
  if (previous && previous != field) previous->DeactivateInputField();
  if (field && field->element()) {
    dispatch_.focused = field;
    field->editing_.focused = true;
  }
}

void EventSystem::PointerDown(int id, Vec2 position) {
  Element* top = TopAt(position);
  Pointer p;
  p.pressPosition = position;
  Element* handler = ClickHandlerOf(top);
  InputField* field = handler ? handler->GetComponent<InputField>() : nullptr;
  // A press anywhere but on the focused field takes the focus away
  if (InputField* focused = focusedInputField(); focused && focused != field) SetFocus(nullptr);
  if (handler) {
    if (auto* b = handler->GetComponent<Button>(); b && b->enabled() && b->interactable) {
      b->Press();
      MarkButtonPointer();
      p.button = handler;
      p.eligibleForClick = true;
    } else if (field && field->interactable) {
      field->ActivateInputField();
    }
  }
  p.dragTarget = DragHandlerOf(top);
  // A finger id reused before its end was seen: release the old press first
  if (dispatch_.pointers.contains(id)) PointerUp(id, position, true);
  // Stored last, because the PointerUp above erases the record under this id.
  dispatch_.pointers[id] = p;
}

void EventSystem::PointerMove(int id, Vec2 position) {
  auto it = dispatch_.pointers.find(id);
  if (it == dispatch_.pointers.end()) return;
  Pointer& p = it->second;
  // A held button looks pressed only while the pointer is over it, where letting go clicks
  if (Element* held = p.eligibleForClick ? p.button.get() : nullptr) {
    if (auto* b = held->GetComponent<Button>()) {
      if (ClickHandlerOf(TopAt(position)) == held) {
        b->Press();
      } else {
        b->Release();
      }
    }
  }
  Element* dragElement = p.dragTarget.get();
  ScrollRect* scroll = dragElement ? dragElement->GetComponent<ScrollRect>() : nullptr;
  if (!scroll) return;
  if (!p.dragging) {
    // Measured from the press, not from the previous move, so slow movement adds up to a drag as
    // well. Once dragging is set, this test is not made again.
    if ((position - p.pressPosition).Length() < dragThreshold) return;
    p.dragging = true;
    // A drag is no click: the pressed button lets go
    if (Element* be = p.button.get()) {
      if (auto* b = be->GetComponent<Button>()) b->Release();
    }
    p.eligibleForClick = false;
    // Begins at the press position, so the scroll view also learns of the movement made before the
    // threshold was reached.
    scroll->OnBeginDrag(p.pressPosition);
  }
  scroll->OnDrag(position);
}

void EventSystem::PointerUp(int id, Vec2 position, bool canceled) {
  auto it = dispatch_.pointers.find(id);
  if (it == dispatch_.pointers.end()) return;
  Pointer p = it->second;
  // The record is copied and erased before any handler runs, so a listener that disables this
  // event system does not have the same pointer released a second time by OnDisable.
  dispatch_.pointers.erase(it);
  if (p.dragging) {
    if (Element* de = p.dragTarget.get()) {
      if (auto* s = de->GetComponent<ScrollRect>()) s->OnEndDrag(position);
    }
  }
  Element* pressed = p.button.get();
  Button* button = pressed ? pressed->GetComponent<Button>() : nullptr;
  if (!button) return;
  // Comes before the early return and the click: a cancelled press also lets go, and listeners see
  // the button as not pressed.
  button->Release();
  if (canceled || !p.eligibleForClick) return;
  // A click needs the release to resolve to the pressed element; letting go elsewhere only
  // releases it.
  Element* handler = ClickHandlerOf(TopAt(position));
  if (handler == pressed) {
    MarkButtonPointer();
    button->Click();
  }
}

void EventSystem::MarkButtonPointer() {
  dispatch_.buttonPointerSeen = true;
  dispatch_.buttonPointerFrame = engine().frame();
}

// True in the frame of the mark and the one after: marked in frame 10, it holds in 10 and 11 but
// not in 12. The flag keeps a frame number that was never set from counting as recent.
bool EventSystem::ButtonTookPointerRecently() const {
  return dispatch_.buttonPointerSeen && engine().frame() - dispatch_.buttonPointerFrame <= 1;
}

// With mouse false no element is looked up, so the call just clears the current hover.
void EventSystem::UpdateHover(bool mouse) {
  Element* now = nullptr;
  const Input& in = engine().input;
  if (mouse && in.mousePresent()) {
    Element* handler = ClickHandlerOf(TopAt(in.mousePosition()));
    if (auto* b = handler ? handler->GetComponent<Button>() : nullptr; b && b->interactable) now = handler;
  }
  Element* before = dispatch_.hovered.get();
  if (before == now) return;
  if (before) {
    if (auto* b = before->GetComponent<Button>()) b->SetHovered(false);
  }
  // No null test is needed, since now is set only where a Button was found.
  if (now) now->GetComponent<Button>()->SetHovered(true);
  dispatch_.hovered = now;
}

void EventSystem::Scroll(Vec2 position, Vec2 steps) {
  if (Element* target = DragHandlerOf(TopAt(position))) {
    // DragHandlerOf returns only elements that carry a ScrollRect, so this is not null.
    target->GetComponent<ScrollRect>()->OnScroll(steps);
  }
}

void EventSystem::ProcessText() {
  InputField* field = focusedInputField();
  if (!field) return;
  // A field that was disabled or made non-interactable while focused loses the focus before this
  // frame's text reaches it.
  if (!field->isActiveAndEnabled() || !field->interactable) {
    SetFocus(nullptr);
    return;
  }
  const Input& in = engine().input;
  if (!in.textInput().empty()) field->OnTextInput(in.textInput());
  // Passed on even when empty, so the field also learns that a composition has ended.
  field->SetComposition(in.composition());
  if (in.GetKeyDown(Key::Backspace)) field->Backspace();
  // Last, so text typed in the same frame as Return still reaches the field.
  if (in.GetKeyDown(Key::Return)) SetFocus(nullptr);
}

void EventSystem::Update() {
  if (current(engine()) != this) return;
  const Input& in = engine().input;
  if (in.touchCount() > 0) {
    std::vector<int> seen;
    // Copy: a click handler may change the scene, never the input of this frame
    std::vector<Touch> touches = in.touches();
    for (const Touch& t : touches) {
      seen.push_back(t.fingerId);
      switch (t.phase) {
        case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: PointerMove(t.fingerId, t.position); break;
        case TouchPhase::Ended: PointerUp(t.fingerId, t.position, false); break;
        case TouchPhase::Canceled: PointerUp(t.fingerId, t.position, true); break;
      }
    }
    // Fingers that vanished without an end
    std::vector<int> gone;
    // The ids are gathered first because PointerUp erases from the map being walked.
    for (const auto& [id, p] : dispatch_.pointers) {
      if (id != MousePointer && std::find(seen.begin(), seen.end(), id) == seen.end()) gone.push_back(id);
    }
    // PointerMove records no latest position, so the press position is passed; as cancelled, the
    // release cannot click.
    for (int id : gone) PointerUp(id, dispatch_.pointers[id].pressPosition, true);
  } else {
    // Fingers left over from earlier touch frames are cancelled before the mouse is handled.
    std::vector<int> gone;
    for (const auto& [id, p] : dispatch_.pointers) {
      if (id != MousePointer) gone.push_back(id);
    }
    for (int id : gone) PointerUp(id, dispatch_.pointers[id].pressPosition, true);
    Vec2 pos = in.mousePosition();
    // Down, move and up run in this order, so a press and release within one frame still click.
    // The press uses its own position, and the move between lets a fast swipe turn into a drag
    // instead of a click.
    if (in.GetMouseButtonDown()) PointerDown(MousePointer, in.mouseDownPosition());
    if (in.GetMouseButton() || in.GetMouseButtonUp()) PointerMove(MousePointer, pos);
    if (in.GetMouseButtonUp()) PointerUp(MousePointer, pos, false);
    // A release that was never seen (focus lost): drop the press without a click
    if (!in.GetMouseButton() && !in.GetMouseButtonUp() && dispatch_.pointers.contains(MousePointer)) {
      PointerUp(MousePointer, pos, true);
    }
    if (Vec2 wheel = in.mouseScrollDelta(); wheel.x != 0 || wheel.y != 0) Scroll(pos, wheel);
  }
  // Touches do not hover, so a frame with any touch clears the mouse's hover.
  UpdateHover(in.touchCount() == 0);
  ProcessText();
}

// Ends the hover and cancels each held pointer, so no button stays pressed or lit and no click is
// sent while input is no longer handled here.
void EventSystem::OnDisable() {
  UpdateHover(false);
  std::vector<int> ids;
  for (const auto& [id, p] : dispatch_.pointers) ids.push_back(id);
  for (int id : ids) PointerUp(id, dispatch_.pointers[id].pressPosition, true);
}

}  // namespace tv
