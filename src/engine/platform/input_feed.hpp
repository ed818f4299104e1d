// Platform events to the frame's input: the one translation that the window (SDL events)
// and the headless driver (play-script commands) share, so the two cannot drift.
//
//   frames.Open();                                 // tv::FrameDriver: feed.BeginFrame
//   frames.feed().FingerDown(platformId, p);       // ... the events, as they come
//   frames.Close(dt);                              // feed.EndFrame, then Engine::Step
//
// The frame rule (BeginFrame, the frame's events, EndFrame, Step) is kept by
// tv::FrameDriver (engine/backend/frame_driver.hpp); every driver runs frames through it.
// BeginFrame runs once per frame, before its events (it clears what went down and up).
// EndFrame publishes the touches while a finger is tracked and leaves them alone otherwise.
// Touches: a finger keeps a small id (the lowest free one) while it is down, and touches
// are listed in the order their fingers went down, so GetTouch(0) is the earliest finger
// still down. A finger that goes down and up within one frame is Began in that frame and
// Ended in the next, so no tap is lost; with multiTouchEnabled off only the earliest
// finger is a touch. The mouse: the position where the left button went down is kept,
// so a click is judged where it was pressed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/input.hpp"

namespace tv {

class InputFeed {
 public:
  void BeginFrame(Input& input);
  void EndFrame(Input& input);

  // Keys
  void KeyDown(Input& input, KeyCode key);
  void KeyUp(Input& input, KeyCode key);

  // The mouse (screen pixels)
  void MouseMove(Input& input, Vec2 position) { input.SetMousePosition(position); }
  void MouseButton(Input& input, bool down, Vec2 position);
  void MouseWheel(Input& input, Vec2 steps) { input.AddMouseScroll(steps); }

  // Fingers by the platform's id (screen pixels)
  void FingerDown(std::int64_t platformId, Vec2 position);
  void FingerMove(std::int64_t platformId, Vec2 position);
  void FingerUp(std::int64_t platformId, Vec2 position);
  void FingerCancel(std::int64_t platformId, Vec2 position);
  bool FingerIsDown(std::int64_t platformId) const;

  // Focus lost: every held key, the mouse button and every finger let go
  void ReleaseAll(Input& input);
  // Something is held down (keys, mouse button, fingers): the game may be timing it
  bool anythingHeld() const;

 private:
  struct Finger {
    std::int64_t platformId = 0;
    int id = 0;  // small id, the lowest free one
    Vec2 position;
    TouchPhase phase = TouchPhase::Stationary;
    bool ended = false;         // lifted or cancelled (reported so in the frame it is published)
    bool endNextFrame = false;  // lifted in the frame it went down
  };
  Finger* FindFinger(std::int64_t platformId);
  int FreeFingerId() const;

  std::vector<Finger> fingers_;  // in the order they went down
  std::vector<KeyCode> heldKeys_;
  bool mouseHeld_ = false;
};

}  // namespace tv
