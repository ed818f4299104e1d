/*
 * Keeps what is held across frames and derives the one-frame down and up edges from changes to it.
 */
#include "engine/platform/input.hpp"

#include <algorithm>

namespace tv {

void Input::BeginFrame() {
  down_.clear();
  up_.clear();
  mouseDown_ = false;
  mouseUp_ = false;
  mouseScrollDelta_ = {};
  textInput_.clear();
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
}

void Input::PressKey(KeyCode key) {
  // A repeated press of a key already held gives no new down edge.
  if (!held_.contains(key)) down_.insert(key);
  held_.insert(key);
}

void Input::ReleaseKey(KeyCode key) {
  // Releasing a key that is not held reports nothing.
  if (held_.erase(key) > 0) up_.insert(key);
}

void Input::PressMouse() {
  if (!mouseHeld_) {
    mouseDown_ = true;
    mouseDownPosition_ = mousePosition_;
  }
  mouseHeld_ = true;
}

void Input::ReleaseMouse() {
  if (mouseHeld_) mouseUp_ = true;
  mouseHeld_ = false;
}

}  // namespace tv
