#include "engine/backend/sdl/window/sdl_input.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/engine.hpp"

namespace tv {

KeyCode KeyFromSdl(SDL_Keycode key) {
  if (key == SDLK_AC_BACK) return Key::Escape;
  return static_cast<KeyCode>(key);
}

namespace {

// A touchpad: its fingers are no taps on the screen
bool IsIndirectTouch(SDL_TouchID device) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;  // SDL knows its touch devices only with video
  SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
  return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

}  // namespace

bool SdlInput::Apply(const SDL_Event& e, Engine& engine, const Viewport& viewport) {
  if (pads_.Apply(e, feed_, engine.input)) return true;
  switch (e.type) {
    case SDL_KEYDOWN: {
      KeyCode key = KeyFromSdl(e.key.keysym.sym);
      if (e.key.repeat) {
        // Held Backspace keeps deleting while typing; other repeats are not presses
        if (!textInputActive || key != Key::Backspace) return false;
        engine.input.ReleaseKey(key);
      }
      feed_.KeyDown(engine.input, key);
      return true;
    }
    case SDL_KEYUP: {
      feed_.KeyUp(engine.input, KeyFromSdl(e.key.keysym.sym));
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      feed_.MouseMove(engine.input, viewport.WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      Vec2 at = viewport.WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button != SDL_BUTTON_LEFT) {
        feed_.MouseMove(engine.input, at);
        if (e.button.button == SDL_BUTTON_RIGHT) {
          e.type == SDL_MOUSEBUTTONDOWN ? feed_.KeyDown(engine.input, Key::MouseRight)
                                        : feed_.KeyUp(engine.input, Key::MouseRight);
        }
        return true;
      }
      feed_.MouseButton(engine.input, e.type == SDL_MOUSEBUTTONDOWN, at);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // Steps as SDL counts them (y > 0: away from the player); a "natural" setting flips them
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      feed_.MouseWheel(engine.input, {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      return true;
    }
    case SDL_FINGERDOWN:
      // A browser registers its touch screen only with the first touch: a device that
      // delivers a finger on its screen supports touch from then on (a touchpad does not)
      if (!IsIndirectTouch(e.tfinger.touchId)) engine.input.touchSupported = true;
      feed_.FingerDown(e.tfinger.fingerId, viewport.NormalizedToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      feed_.FingerMove(e.tfinger.fingerId, viewport.NormalizedToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      feed_.FingerUp(e.tfinger.fingerId, viewport.NormalizedToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_TEXTINPUT:
      engine.input.AddText(e.text.text);
      return true;
    case SDL_TEXTEDITING:
      engine.input.SetComposition(e.edit.text);
      return true;
    case SDL_TEXTEDITING_EXT:
      engine.input.SetComposition(e.editExt.text ? e.editExt.text : "");
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        feed_.ReleaseAll(engine.input);
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        engine.input.SetMouseAway();  // nothing stays hovered
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace tv
