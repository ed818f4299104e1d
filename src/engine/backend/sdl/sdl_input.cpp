/*
 * Translates SDL events into the engine's input state, one frame at a time. A frame runs
 * BeginFrame, then Apply for each polled event, then EndFrame, in that order. Keys, mouse and text
 * go to the engine as their events come, while fingers are gathered in fingers_ and handed over
 * together at the end. A finger stays in that list from its press until the frame after its end
 * was reported, so no phase is lost between frames.
 */
#include "engine/backend/sdl/sdl_input.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/engine.hpp"

namespace tv {

KeyCode KeyFromSdl(SDL_Keycode key) {
  // Android's back button acts as Escape. Other keys keep SDL's number through the cast, so
  // KeyCode values have to equal SDL keycodes.
  if (key == SDLK_AC_BACK) return Key::Escape;
  return static_cast<KeyCode>(key);
}

// Ended fingers stay listed until the next BeginFrame; skipping them keeps a new touch that reuses
// the SDL id from changing the finished one.
SdlInput::Finger* SdlInput::FindFinger(SDL_FingerID id) {
  for (Finger& f : fingers_) {
    if (f.sdlId == id && !f.ended) return &f;
  }
  return nullptr;
}

// The smallest id not in the list: with 0 and 2 taken it gives 1. Ended fingers still hold theirs,
// so one frame never reports an id twice.
int SdlInput::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (!used) return id;
  }
}

void SdlInput::BeginFrame(Engine& engine) {
  engine.input.BeginFrame();
  // Fingers reported Ended last frame are gone; the rest start the frame stationary
  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
  // Runs after the erase above: a finger marked ended here must survive this frame for EndFrame to
  // report it.
  for (Finger& f : fingers_) {
    if (f.endNextFrame) {
      f.ended = true;
      f.phase = TouchPhase::Ended;
    } else {
      f.phase = TouchPhase::Stationary;
    }
    f.moved = false;
  }
}

// Frame does not idle while this is true. A finger waiting for its delayed end counts too, so that
// end is reported without an idle sleep first.
bool SdlInput::anythingHeld() const {
  bool finger = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.ended; });
  return finger || mouseHeld_ || !heldKeys_.empty();
}

// Used when the window loses focus, since the matching up events may never arrive. Canceled
// fingers stay listed so that EndFrame still reports them.
void SdlInput::ReleaseAll(Engine& engine) {
  for (KeyCode key : heldKeys_) engine.input.ReleaseKey(key);
  heldKeys_.clear();
  if (mouseHeld_) engine.input.ReleaseMouse();
  mouseHeld_ = false;
  for (Finger& f : fingers_) {
    if (f.ended) continue;
    f.ended = true;
    f.phase = TouchPhase::Canceled;
  }
}

// Returns whether the event counts as input, which makes Frame treat the frame as busy.
bool SdlInput::Apply(const SDL_Event& e, Engine& engine, const Viewport& viewport) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      KeyCode key = KeyFromSdl(e.key.keysym.sym);
      if (e.key.repeat) {
        // Held Backspace keeps deleting while typing; other repeats are not presses
        if (!textInputActive || key != Key::Backspace) return false;
        engine.input.ReleaseKey(key);
      }
      engine.input.PressKey(key);
      // A repeated Backspace is already in the list; entering each key once lets one release clear
      // it.
      if (std::find(heldKeys_.begin(), heldKeys_.end(), key) == heldKeys_.end()) heldKeys_.push_back(key);
      return true;
    }
    case SDL_KEYUP: {
      KeyCode key = KeyFromSdl(e.key.keysym.sym);
      engine.input.ReleaseKey(key);
      std::erase(heldKeys_, key);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      engine.input.SetMousePosition(viewport.WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      engine.input.SetMousePosition(viewport.WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      // Other buttons move the pointer but press nothing.
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        engine.input.PressMouse();
        mouseHeld_ = true;
      } else {
        engine.input.ReleaseMouse();
        mouseHeld_ = false;
      }
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // Steps as SDL counts them (y > 0: away from the player); a "natural" setting flips them
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      engine.input.AddMouseScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      return true;
    }
    case SDL_FINGERDOWN: {
      Finger f;
      f.sdlId = e.tfinger.fingerId;
      f.id = FreeFingerId();
      f.position = viewport.NormalizedToScreen(e.tfinger.x, e.tfinger.y);
      f.phase = TouchPhase::Began;
      fingers_.push_back(f);
      return true;
    }
    case SDL_FINGERMOTION:
      if (Finger* f = FindFinger(e.tfinger.fingerId)) {
        f->position = viewport.NormalizedToScreen(e.tfinger.x, e.tfinger.y);
        // A finger that came down this frame stays Began, with its newest position, so the game
        // does not miss the start.
        if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
        f->moved = true;
      }
      return true;
    case SDL_FINGERUP:
      if (Finger* f = FindFinger(e.tfinger.fingerId)) {
        f->position = viewport.NormalizedToScreen(e.tfinger.x, e.tfinger.y);
        // Down and up fell into one frame, and a touch carries one phase per frame: Began goes out
        // now, Ended in the next.
        if (f->phase == TouchPhase::Began) {
          f->endNextFrame = true;
        } else {
          f->ended = true;
          f->phase = TouchPhase::Ended;
        }
      }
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
        ReleaseAll(engine);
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

void SdlInput::EndFrame(Engine& engine) {
  std::vector<Touch> touches;
  touches.reserve(fingers_.size());
  for (const Finger& f : fingers_) {
    // With multi-touch off only the first finger down is a touch
    if (!engine.input.multiTouchEnabled && !touches.empty()) break;
    touches.push_back({f.id, f.phase, f.position});
  }
  engine.input.SetTouches(std::move(touches));
}

}  // namespace tv
