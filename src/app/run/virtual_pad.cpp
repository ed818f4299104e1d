/*
 * Feeds a scripted button press through SDL's own controller path, so the game receives it as it
 * would from a real device. Set looks up the name, attaches the virtual joystick if needed,
 * changes the button and pumps SDL's events into the input through pads_. Failures come back as
 * false with a message in error.
 */
#include "app/run/virtual_pad.hpp"

#include <SDL2/SDL.h>

namespace tovalen::app {

namespace {

// The names here must match VirtualPad::ButtonNames, which is a separate list. The comparison is
// exact, so "A" is not found.
int ButtonOf(std::string_view name) {
  struct Named {
    std::string_view name;
    SDL_GameControllerButton button;
  };
  static constexpr Named Buttons[] = {
      {"a", SDL_CONTROLLER_BUTTON_A},
      {"b", SDL_CONTROLLER_BUTTON_B},
      {"back", SDL_CONTROLLER_BUTTON_BACK},
      {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
      {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
      {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
      {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
      {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
  };
  for (const Named& b : Buttons) {
    if (b.name == name) return b.button;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace

VirtualPad::~VirtualPad() {
  // Goes from the inside out: the open handle is closed before its device is detached, and pads_
  // stops last.
  if (joystick_) SDL_JoystickClose(joystick_);
  if (deviceIndex_ >= 0) SDL_JoystickDetachVirtual(deviceIndex_);
  pads_.Stop();
}

// An open joystick_ marks the work as done, so repeated calls return at once. Controller support
// has to start before a device can be attached.
bool VirtualPad::Attach(std::string& error) {
  if (joystick_) return true;
  if (!pads_.Start(nullptr)) {
    error = std::string("no game controller support: ") + SDL_GetError();
    return false;
  }
  // Zeroed first, so that the fields not set below, the callbacks among them, stay empty.
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Tovalen play-script controller";
  deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
  if (deviceIndex_ < 0) {
    error = std::string("no virtual controller: ") + SDL_GetError();
    return false;
  }
  joystick_ = SDL_JoystickOpen(deviceIndex_);
  if (!joystick_) {
    error = std::string("the virtual controller does not open: ") + SDL_GetError();
    return false;
  }
  return true;
}

// Updates SDL's joystick state first so that changes turn into events, then drains the whole queue
// into pads_.
void VirtualPad::Pump(tv::InputFeed& feed, tv::Input& input) {
  SDL_JoystickUpdate();
  SDL_GameControllerUpdate();
  SDL_Event e;
  while (SDL_PollEvent(&e)) pads_.Apply(e, feed, input);
}

bool VirtualPad::Set(std::string_view button, bool down, tv::InputFeed& feed, tv::Input& input, std::string& error) {
  int b = ButtonOf(button);
  // Checked before Attach, so a misspelt name creates no device.
  if (b == SDL_CONTROLLER_BUTTON_INVALID) {
    error = "unknown controller button \"" + std::string(button) + "\"";
    return false;
  }
  if (!Attach(error)) return false;
  Pump(feed, input);  // the controller's arrival opens it
  // SDL keeps the new button value until the next joystick update, so without the second Pump the
  // press would not reach this frame's input.
  SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  Pump(feed, input);
  return true;
}

}  // namespace tovalen::app
