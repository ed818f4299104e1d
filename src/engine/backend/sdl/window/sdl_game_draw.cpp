// The window loop's drawing: the picture when it changed, the screenshot of the last
// frame, the first frame's report (sdl_game_loop.hpp)
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <string>

#include "engine/backend/sdl/window/sdl_game_loop.hpp"

namespace tv {
namespace {

bool WritePng(SDL_Renderer* renderer, int w, int h, const std::string& path) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, path.c_str()) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace

// Only a changed picture is drawn and presented; the last frame always is
void SdlGameLoop::Draw(FrameFacts& frame) {
  Engine& engine = *s_.engine;
  if (frame.redraw) s_.ui->Invalidate();
  frame.changed = s_.ui->Prepare(engine) || frame.redraw;
  if (frameCount_ == 1) prepared_ = Seconds(WallClock::now() - started_);
  if (!frame.changed && !frame.last) return;
  DrawScreen();
  if (frame.last && !options_.screenshotPath.empty()) WriteScreenshot();
  SDL_RenderPresent(s_.renderer);
  if (firstPresent_ && options_.reportFirstFrame) ReportFirstFrame();
  if (firstPresent_) platform::NoteFirstFrame();
  firstPresent_ = false;
}

// The UI into the window, through the letterboxed screen's target when there is one
void SdlGameLoop::DrawScreen() {
  if (s_.target) {
    SDL_SetRenderTarget(s_.renderer, s_.target);
    s_.ui->Render();
    SDL_SetRenderTarget(s_.renderer, nullptr);
    SDL_SetRenderDrawColor(s_.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s_.renderer);
    SDL_Rect dest = viewport_.OutputRect();
    SDL_RenderCopy(s_.renderer, s_.target, nullptr, &dest);
  } else {
    s_.ui->Render();
  }
}

// The screen's picture (not the letterboxed window) as a PNG; status 3 when it fails
void SdlGameLoop::WriteScreenshot() {
  Engine& engine = *s_.engine;
  if (s_.target) SDL_SetRenderTarget(s_.renderer, s_.target);
  bool ok = WritePng(s_.renderer, engine.screen.width, engine.screen.height, options_.screenshotPath);
  if (s_.target) SDL_SetRenderTarget(s_.renderer, nullptr);
  if (!ok) {
    std::fprintf(stderr, "tovalen play: cannot write the screenshot %s: %s\n", options_.screenshotPath.c_str(),
                 SDL_GetError());
    result_ = 3;
  }
}

// --report-first-frame: the time to the first present, by start-up phase
void SdlGameLoop::ReportFirstFrame() const {
  double now = Seconds(WallClock::now() - started_);
  std::fprintf(stderr,
               "first-frame: %.1f ms (renderer %s%s; window %.1f, services %.1f, game %.1f, first frame "
               "and layout %.1f, draw and present %.1f)\n",
               now * 1000.0, info_.name, vsync_ ? ", vsync" : "", windowSeconds_ * 1000.0, servicesSeconds_ * 1000.0,
               gameSeconds_ * 1000.0, (prepared_ - ready_) * 1000.0, (now - prepared_) * 1000.0);
}

}  // namespace tv
