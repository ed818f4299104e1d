// The browser's main loop: the page drives it, one frame per animation frame while the
// game is busy; while it is idle the next frame is a timer, and the page wakes the loop
// at once on input (web/shell.html calls tovalen_wake)
#include <emscripten.h>

#include <algorithm>

#include "engine/platform/platform.hpp"

namespace tv::platform {
namespace {

void BrowserFrame(void* arg) {
  auto* loop = static_cast<MainLoop*>(arg);
  if (!loop->Frame()) {
    emscripten_cancel_main_loop();
    int status = loop->result();
    delete loop;
    emscripten_force_exit(status);
    return;
  }
  if (loop->idleWait()) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, std::max(1, loop->waitMilliseconds()));
  } else {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
}

}  // namespace

// The browser drives the loop from here on; this does not return
int RunMainLoop(std::unique_ptr<MainLoop> loop) {
  emscripten_set_main_loop_arg(BrowserFrame, loop.release(), 0, 1);
  return 0;
}

}  // namespace tv::platform

extern "C" EMSCRIPTEN_KEEPALIVE void tovalen_wake() { emscripten_set_main_loop_timing(EM_TIMING_RAF, 1); }
