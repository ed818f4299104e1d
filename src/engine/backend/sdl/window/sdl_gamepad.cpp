/*
 * Turns game controller events into key presses on the input feed, so a pad plays like a keyboard.
 * Start brings up SDL's controller subsystem; Apply then opens and closes pads as their events
 * come and translates their buttons, and Stop closes those still open.
 */
#include "engine/backend/sdl/window/sdl_gamepad.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/platform/log.hpp"

namespace tv {

// 0 means the button has no key; Apply then reports the event as not handled.
KeyCode KeyForPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Return;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::PadRightShoulder;
    default:
      return 0;
  }
}

bool SdlGamepads::Start(Log* log) {
  // SDL counts subsystem starts, so a repeated Start must not add one that Stop's single quit
  // would leave behind.
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    if (log) log->Info(std::string("gamepad: no game controller support (") + SDL_GetError() + ")");
    return false;
  }
  started_ = true;
  return true;
}

void SdlGamepads::Stop() {
  if (!started_) return;
  // Pads close before the subsystem quits, while their handles are still valid.
  for (SDL_GameController* pad : open_) SDL_GameControllerClose(pad);
  open_.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

bool SdlGamepads::Apply(const SDL_Event& e, InputFeed& feed, Input& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here "which" is a device index; on removal it is an instance id.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) open_.push_back(pad);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
      if (gone) {
        // Forgotten before closing, so Stop cannot close it again.
        std::erase(open_, gone);
        SDL_GameControllerClose(gone);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      KeyCode key = KeyForPadButton(e.cbutton.button);
      if (key == 0) return false;
      e.type == SDL_CONTROLLERBUTTONDOWN ? feed.KeyDown(input, key) : feed.KeyUp(input, key);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tv
