// The headless back end's loop: frames of a fixed config::FrameStep under the frame rule
// (engine/backend/frame_driver.hpp), input through the feed the window uses too. A frame
// stays open between Frame calls, so what a driver feeds between two calls (a play
// script's commands) is the next frame's input.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::HeadlessLoop loop(engine);                        // opens the first frame
//   loop.feed().KeyDown(engine.input, tv::Key::Space);    // the frame's events
//   loop.Frame();                                         // Close (touches, Step, mixer), Open
//
// No clock of its own: game and real time advance by FrameStep per frame, as the engine's
// clock steps them.
#pragma once

#include "engine/backend/frame_driver.hpp"

namespace tv {

class Engine;

class HeadlessLoop {
 public:
  explicit HeadlessLoop(Engine& engine);

  void Frame();

  InputFeed& feed() { return frames_.feed(); }
  const InputFeed& feed() const { return frames_.feed(); }

 private:
  FrameDriver frames_;
};

}  // namespace tv
