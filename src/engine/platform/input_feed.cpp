/*
 * Tracks fingers, held keys and the mouse button between frames and turns platform events into
 * input state. Key and mouse events reach the Input at once, while finger events only change the
 * tracked list, which EndFrame copies out as touches. An ended finger stays listed until the next
 * BeginFrame, so EndFrame can still publish its last phase.
 */
#include "engine/platform/input_feed.hpp"

#include <algorithm>

namespace tv {

InputFeed::Finger* InputFeed::FindFinger(std::int64_t platformId) {
  for (Finger& f : fingers_) {
    // Skipping ended fingers lets a platform id that goes down again in the same frame reach its
    // new entry.
    if (f.platformId == platformId && !f.ended) return &f;
  }
  return nullptr;
}

int InputFeed::FreeFingerId() const {
  // An ended finger still listed keeps its id taken; with ids 0 and 2 listed, the next finger gets
  // 1.
  for (int id = 0;; ++id) {
    bool used = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (!used) return id;
  }
}

void InputFeed::BeginFrame(Input& input) {
  input.BeginFrame();
  // Fingers reported ended last frame are gone; the rest start the frame stationary
  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
  for (Finger& f : fingers_) {
    if (f.endNextFrame) {
      f.ended = true;
      f.phase = TouchPhase::Ended;
    } else {
      f.phase = TouchPhase::Stationary;
    }
  }
}

void InputFeed::EndFrame(Input& input) {
  // No finger tracked: every touch it published ended and Input::BeginFrame dropped it,
  // so the input's touches are already right (or a test set them directly)
  if (fingers_.empty()) return;
  std::vector<Touch> touches;
  touches.reserve(fingers_.size());
  for (const Finger& f : fingers_) {
    if (!input.multiTouchEnabled && !touches.empty()) break;
    touches.push_back({f.id, f.phase, f.position});
  }
  input.SetTouches(std::move(touches));
}

void InputFeed::KeyDown(Input& input, KeyCode key) {
  input.PressKey(key);
  if (std::find(heldKeys_.begin(), heldKeys_.end(), key) == heldKeys_.end()) heldKeys_.push_back(key);
}

void InputFeed::KeyUp(Input& input, KeyCode key) {
  input.ReleaseKey(key);
  std::erase(heldKeys_, key);
}

void InputFeed::MouseButton(Input& input, bool down, Vec2 position) {
  input.SetMousePosition(position);
  if (down) {
    input.PressMouse();
  } else {
    input.ReleaseMouse();
  }
  mouseHeld_ = down;
}

void InputFeed::FingerDown(std::int64_t platformId, Vec2 position) {
  Finger f;
  f.platformId = platformId;
  f.id = FreeFingerId();
  f.position = position;
  f.phase = TouchPhase::Began;
  fingers_.push_back(f);  // after every finger already down: the list keeps their order
}

bool InputFeed::FingerIsDown(std::int64_t platformId) const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [platformId](const Finger& f) { return f.platformId == platformId && !f.ended; });
}

void InputFeed::FingerMove(std::int64_t platformId, Vec2 position) {
  Finger* f = FindFinger(platformId);
  if (!f) return;
  f->position = position;
  // A move in the frame of the press must not replace Began, or the press would go unreported.
  if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
}

void InputFeed::FingerUp(std::int64_t platformId, Vec2 position) {
  Finger* f = FindFinger(platformId);
  if (!f) return;
  f->position = position;
  if (f->phase == TouchPhase::Began) {
    // The finger stays Began for this frame, and FingerIsDown still finds it until the next
    // BeginFrame ends it.
    f->endNextFrame = true;
  } else {
    f->ended = true;
    f->phase = TouchPhase::Ended;
  }
}

void InputFeed::FingerCancel(std::int64_t platformId, Vec2 position) {
  Finger* f = FindFinger(platformId);
  if (!f) return;
  f->position = position;
  f->ended = true;
  f->phase = TouchPhase::Canceled;
}

void InputFeed::ReleaseAll(Input& input) {
  // Goes to the Input directly, since KeyUp would erase from the list being walked.
  for (KeyCode key : heldKeys_) input.ReleaseKey(key);
  heldKeys_.clear();
  if (mouseHeld_) input.ReleaseMouse();
  mouseHeld_ = false;
  for (Finger& f : fingers_) {
    // A finger already lifted this frame keeps its Ended phase instead of turning into Canceled.
    if (f.ended) continue;
    f.ended = true;
    f.phase = TouchPhase::Canceled;
  }
}

bool InputFeed::anythingHeld() const {
  bool finger = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.ended; });
  return finger || mouseHeld_ || !heldKeys_.empty();
}

}  // namespace tv
