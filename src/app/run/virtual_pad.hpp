// A game controller for play scripts: one of SDL's virtual joysticks, attached on first
// use, whose button presses come back as SDL's controller events and go through the
// window's own translation (engine/backend/sdl/window/sdl_gamepad.hpp) into the frame's input.
//
//   VirtualPad pad;                        // nothing attached yet
//   pad.Set("a", true, feed, input);       // A down: SDL_CONTROLLERBUTTONDOWN -> Return
//
// Button names: a, b, back, up, down, left, right, lb, rb.
#pragma once

#include <SDL2/SDL_joystick.h>

#include <string>
#include <string_view>

#include "engine/backend/sdl/window/sdl_gamepad.hpp"

namespace tovalen::app {

class VirtualPad {
 public:
  VirtualPad() = default;
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  ~VirtualPad();

  // The names the play-script command takes, "a|b|..."
  static constexpr std::string_view ButtonNames = "a|b|back|up|down|left|right|lb|rb";

  // Presses or releases a button and feeds the controller events SDL reports for it.
  // False (with error) when SDL gives no virtual controller
  bool Set(std::string_view button, bool down, tv::InputFeed& feed, tv::Input& input, std::string& error);

 private:
  bool Attach(std::string& error);
  void Pump(tv::InputFeed& feed, tv::Input& input);

  tv::SdlGamepads pads_;
  SDL_Joystick* joystick_ = nullptr;
  int deviceIndex_ = -1;
};

}  // namespace tovalen::app
