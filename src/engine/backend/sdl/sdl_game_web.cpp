// RunSdlGame in the browser: the page drives the loop, one frame per animation frame
// while the game is busy; while it is idle the next frame is a timer, and the page wakes
// the loop at once on input (web/shell.html calls tovalen_wake)
#include <emscripten.h>

#include <algorithm>
#include <memory>

#include "engine/backend/sdl/frame_pacing.hpp"
#include "engine/backend/sdl/sdl_game_loop.hpp"

namespace tv {
namespace {

void BrowserFrame(void* arg) {
  auto* loop = static_cast<SdlGameLoop*>(arg);
  if (!loop->Frame()) {
    emscripten_cancel_main_loop();
    int status = loop->result();
    delete loop;
    emscripten_force_exit(status);
    return;
  }
  if (loop->idleWait()) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, std::max(1, SleepMilliseconds(loop->waitSeconds())));
  } else {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tovalen_wake() { emscripten_set_main_loop_timing(EM_TIMING_RAF, 1); }

int RunSdlGame(const SdlOptions& options, const BuildGame& buildGame) {
  auto loop = std::make_unique<SdlGameLoop>(options, buildGame);
  if (int status = loop->Start(); status >= 0) return status;
  // The browser drives the loop from here on; RunSdlGame does not return
  emscripten_set_main_loop_arg(BrowserFrame, loop.release(), 0, 1);
  return 0;
}

}  // namespace tv
