// Input state of one frame: keys, the primary mouse button, touches, typed text.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   if (engine.input.GetKeyDown(tv::Key::Escape)) CloseMenu();
//   for (int i = 0; i < engine.input.touchCount(); ++i) { const tv::Touch& t = engine.input.GetTouch(i); touched.push_back(t.position); }
//
// Back ends feed it through one translation of platform events
// (engine/platform/input_feed.hpp), under the frame rule (engine/backend/frame_driver.hpp):
// the feed's BeginFrame calls this BeginFrame once per frame before the frame's events; it
// clears the went-down and went-up sets and drops touches that ended. Tests may feed it
// directly between the frame's Open and Close. Key codes are SDL key codes, so every SDL
// key name maps onto one; the Android back key arrives as Escape.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/math.hpp"

namespace tv {

using KeyCode = std::int32_t;

namespace Key {
inline constexpr KeyCode Return = 13;
inline constexpr KeyCode Escape = 27;
inline constexpr KeyCode Space = 32;
inline constexpr KeyCode Backspace = 8;
inline constexpr KeyCode LeftControl = 0x400000E0;
inline constexpr KeyCode Tab = 9;
inline constexpr KeyCode H = 'h';
inline constexpr KeyCode F5 = 0x4000003E;
inline constexpr KeyCode F9 = 0x40000042;
inline constexpr KeyCode PageUp = 0x4000004B;
inline constexpr KeyCode PageDown = 0x4000004E;
inline constexpr KeyCode Right = 0x4000004F;
inline constexpr KeyCode Left = 0x40000050;
inline constexpr KeyCode Down = 0x40000051;
inline constexpr KeyCode Up = 0x40000052;
inline constexpr KeyCode LeftShift = 0x400000E1;
// Buttons that are no keys arrive as codes of their own, outside SDL's key codes: the
// secondary mouse button and a game controller's shoulder buttons (its A, B and pad
// arrive as Return, Escape and the arrow keys)
inline constexpr KeyCode MouseRight = 0x20000001;
inline constexpr KeyCode PadLeftShoulder = 0x20000010;
inline constexpr KeyCode PadRightShoulder = 0x20000011;
}  // namespace Key

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels from the bottom-left
};

class Input {
 public:
  // Reading
  bool GetKeyDown(KeyCode key) const { return down_.contains(key); }
  bool GetKeyUp(KeyCode key) const { return up_.contains(key); }
  bool GetKey(KeyCode key) const { return held_.contains(key); }
  bool GetMouseButtonDown() const { return mouseDown_; }
  bool GetMouseButtonUp() const { return mouseUp_; }
  bool GetMouseButton() const { return mouseHeld_; }
  Vec2 mousePosition() const { return mousePosition_; }
  // Where the left button last went down: a click is judged there, wherever the mouse
  // moved later in the frame
  Vec2 mouseDownPosition() const { return mouseDownPosition_; }
  // Whether a mouse pointer is over the screen (set by any mouse position; cleared when
  // it leaves the window). Hover is shown only then.
  bool mousePresent() const { return mousePresent_; }
  // Wheel steps this frame (y > 0: away from the player, "up")
  Vec2 mouseScrollDelta() const { return mouseScrollDelta_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool touchSupported = false;
  bool multiTouchEnabled = true;
  // Text typed this frame (UTF-8) and the IME composition in progress
  const std::string& textInput() const { return textInput_; }
  const std::string& composition() const { return composition_; }

  // Feeding (back ends, tests)
  void BeginFrame();
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // Takes this frame's press of the key away from every later reader: a layer in front
  // of the game (a platform page such as an advertisement) has handled it
  void UseKeyDown(KeyCode key) { down_.erase(key); }
  void SetMousePosition(Vec2 position) {
    mousePosition_ = position;
    mousePresent_ = true;
  }
  void SetMouseAway() { mousePresent_ = false; }
  void AddMouseScroll(Vec2 steps) { mouseScrollDelta_ = mouseScrollDelta_ + steps; }
  void PressMouse();
  void ReleaseMouse();
  // Replaces this frame's touches (a back end sends every finger it tracks)
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void AddText(const std::string& text) { textInput_ += text; }
  void SetComposition(std::string text) { composition_ = std::move(text); }

 private:
  std::unordered_set<KeyCode> down_, up_, held_;
  bool mouseDown_ = false, mouseUp_ = false, mouseHeld_ = false;
  Vec2 mousePosition_;
  Vec2 mouseDownPosition_;
  bool mousePresent_ = false;
  Vec2 mouseScrollDelta_;
  std::vector<Touch> touches_;
  std::string textInput_;
  std::string composition_;
};

}  // namespace tv
