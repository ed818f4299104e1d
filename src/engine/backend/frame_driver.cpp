/*
 * Brackets each frame: Open begins the input, and Close ends it before stepping the engine, then
 * updates the mixer after that step's calls.
 */
#include "engine/backend/frame_driver.hpp"

#include <cassert>

#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"

namespace tv {

void FrameDriver::Open() {
  assert(!open_ && "FrameDriver: Open twice without Close");
  open_ = true;
  feed_.BeginFrame(engine_.input);
}

void FrameDriver::Close(double dt) {
  assert(open_ && "FrameDriver: Close without Open");
  open_ = false;
  feed_.EndFrame(engine_.input);
  engine_.Step(dt);
  if (engine_.mixer) engine_.mixer->Update();
}

}  // namespace tv
