// The frame rule, stated once: how every driver of the engine runs a frame. The window
// loop (backend/sdl/window/sdl_game), the headless loop (backend/headless/headless_loop) and the
// test fixtures (tests/support/headless_fixture.hpp) all go through this class.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::FrameDriver frames(engine);
//   frames.Open();                                 // 1. the frame's input starts
//   frames.feed().KeyDown(engine.input, key);      // 2. the frame's events, as they come
//   frames.Close(dt);                              // 3. touches published, one tick, sound
//
// 1. Open: InputFeed::BeginFrame, which calls Input::BeginFrame (what went down or up
//    last frame is cleared, ended touches are dropped).
// 2. The frame's events reach the input through the feed (engine/platform/input_feed.hpp);
//    a test may also set engine.input directly.
// 3. Close: InputFeed::EndFrame publishes the touches, Engine::Step(dt) runs the frame,
//    then the mixer's Update.
// Open and Close alternate; a driver whose events arrive between its frames (the headless
// loop) opens the next frame right after closing one.
#pragma once

#include "engine/platform/input_feed.hpp"

namespace tv {

class Engine;

class FrameDriver {
 public:
  explicit FrameDriver(Engine& engine) : engine_(engine) {}
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  void Open();
  void Close(double dt);
  bool open() const { return open_; }

  InputFeed& feed() { return feed_; }
  const InputFeed& feed() const { return feed_; }

 private:
  Engine& engine_;
  InputFeed feed_;
  bool open_ = false;
};

}  // namespace tv
