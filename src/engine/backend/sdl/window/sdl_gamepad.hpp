// Game controllers through SDL's game controller layer, as keys of the frame's input: A
// arrives as Return, B and Back as Escape, the pad as the arrow keys, the shoulder
// buttons as Key::PadLeftShoulder and Key::PadRightShoulder. Controllers are opened as
// they are attached and closed as they go.
//
//   tv::SdlGamepads pads;
//   pads.Start();                                   // after SDL_Init
//   if (pads.Apply(e, feed, engine.input)) ...      // each SDL event
//
// Start may fail (no joystick support): one log line, and no controller events come.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <vector>

#include "engine/platform/input.hpp"
#include "engine/platform/input_feed.hpp"

namespace tv {

class Log;

// The key a controller button stands for; 0 for a button the game does not use
KeyCode KeyForPadButton(int button);

class SdlGamepads {
 public:
  SdlGamepads() = default;
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;
  ~SdlGamepads() { Stop(); }

  bool Start(Log* log);
  void Stop();
  // True when the event was a controller's (attached, removed, a button)
  bool Apply(const SDL_Event& event, InputFeed& feed, Input& input);

 private:
  std::vector<SDL_GameController*> open_;
  bool started_ = false;
};

}  // namespace tv
