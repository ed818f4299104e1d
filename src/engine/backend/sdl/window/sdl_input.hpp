// SDL events to the engine's input state through the shared translation
// (engine/platform/input_feed.hpp): keys (SDL key codes; the Android back key becomes
// Escape), the left mouse button, position and wheel, fingers as touches with phases,
// typed text and the IME composition.
//
//   tv::FrameDriver frames(engine);                  // engine/backend/frame_driver.hpp
//   tv::SdlInput input(frames.feed());
//   frames.Open();
//   while (SDL_PollEvent(&e)) input.Apply(e, engine, viewport);
//   frames.Close(dt);                                // publishes the touches, one tick
//
// Positions go through the Viewport to screen pixels from the bottom-left. Mouse events
// that SDL makes up from touches are ignored (touches arrive as touches). Fingers,
// frames and the mouse's press position follow the feed's rules. Key repeats are
// ignored except for Backspace while text is being typed. Losing the window focus
// releases every held key, the mouse and touches.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/window/sdl_gamepad.hpp"
#include "engine/backend/sdl/window/viewport.hpp"
#include "engine/platform/input.hpp"
#include "engine/platform/input_feed.hpp"

namespace tv {

class Engine;
class Log;

class SdlInput {
 public:
  explicit SdlInput(InputFeed& feed) : feed_(feed) {}
  // Game controllers (sdl_gamepad.hpp): their buttons arrive as keys from here on
  void StartGamepads(Log* log) { pads_.Start(log); }

  // True when the event was input for the game (anything that may change what it shows)
  bool Apply(const SDL_Event& event, Engine& engine, const Viewport& viewport);

  // Something is held down (keys, mouse button, fingers): the game may be timing it
  bool anythingHeld() const { return feed_.anythingHeld(); }
  bool textInputActive = false;

 private:
  InputFeed& feed_;
  SdlGamepads pads_;
};

// SDL key code to the engine's key code (the same numbers, except AC_BACK -> Escape)
KeyCode KeyFromSdl(SDL_Keycode key);

}  // namespace tv
