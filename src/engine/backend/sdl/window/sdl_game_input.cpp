// The window loop's exchange with the platform: SDL's events into the frame, the game's
// requests back (the on-screen keyboard and IME, screen sleep) (sdl_game_loop.hpp)
#include <SDL2/SDL.h>

#include "engine/backend/sdl/window/sdl_game_loop.hpp"
#include "engine/backend/sdl/window/video_thread.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_layout.hpp"

namespace tv {

// Opens the frame and gives it SDL's events: the game's input through the feed; quit,
// window changes (a new screen size, a picture to show again) and F11 handled here
void SdlGameLoop::ReadInput(FrameFacts& frame) {
  Engine& engine = *s_.engine;
  frames_->Open();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT && engine.closeRequested && engine.closeRequested()) {
      frame.redraw = true;  // the question shows
    } else if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
      engine.RequestQuit();
    } else if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          UpdateScreen();
          frame.redraw = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          frame.redraw = true;
          break;
        default: break;
      }
    } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
      frame.redraw = true;
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
      bool full = (SDL_GetWindowFlags(s_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(s_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    frame.hadInput |= input_->Apply(e, engine, viewport_);
  }
}

// The on-screen keyboard and IME follow the focused input field; screen sleep follows
// the game's sleepTimeout
void SdlGameLoop::PlatformRequests() {
  CheckSdlVideoThread("SdlGameLoop::PlatformRequests");
  Engine& engine = *s_.engine;
  EventSystem* events = EventSystem::current(engine);
  InputField* field = events ? events->focusedInputField() : nullptr;
  if ((field != nullptr) != textInput_) {
    textInput_ = field != nullptr;
    textInput_ ? SDL_StartTextInput() : SDL_StopTextInput();
    input_->textInputActive = textInput_;
    if (!textInput_) engine.input.SetComposition("");
  }
  if (field && field->element()) {
    SDL_Rect r = viewport_.ScreenToWindow(ScreenRect(*field->element()));
    if (r.x != imeRect_.x || r.y != imeRect_.y || r.w != imeRect_.w || r.h != imeRect_.h) {
      imeRect_ = r;
      SDL_SetTextInputRect(&imeRect_);
    }
  }
  if (engine.screen.sleepTimeout != sleepTimeout_) {
    sleepTimeout_ = engine.screen.sleepTimeout;
    sleepTimeout_ == SleepTimeout::NeverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
  }
}

}  // namespace tv
