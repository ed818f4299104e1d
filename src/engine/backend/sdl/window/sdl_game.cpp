// The window loop's frame: its named steps in order (sdl_game_loop.hpp)
#include <algorithm>
#include <memory>

#include "engine/backend/sdl/window/frame_pacing.hpp"
#include "engine/backend/sdl/window/sdl_game_loop.hpp"
#include "engine/config.hpp"

namespace tv {

int RunSdlGame(const SdlOptions& options, const BuildGame& buildGame) {
  auto loop = std::make_unique<SdlGameLoop>(options, buildGame);
  if (int status = loop->Start(); status >= 0) return status;
  return platform::RunMainLoop(std::move(loop));
}

bool SdlGameLoop::Frame() {
  if (s_.engine->quitRequested()) return false;
  FrameFacts frame = StartFrame();
  ReadInput(frame);
  if (s_.engine->quitRequested()) return false;
  StepEngine(frame);
  Draw(frame);
  if (frame.last) return false;
  Pace(frame);
  return true;
}

int SdlGameLoop::waitMilliseconds() const { return wait_ > 0 ? SleepMilliseconds(wait_) : 0; }

// The frame's game-time step from the wall clock: the real delta, clamped; after an
// intended idle sleep the clock catches up in full (nothing ran meanwhile)
SdlGameLoop::FrameFacts SdlGameLoop::StartFrame() {
  FrameFacts frame;
  frame.start = WallClock::now();
  double dt = Seconds(frame.start - last_);
  last_ = frame.start;
  double cap = sleptLastFrame_ ? options_.idleMaxSleep + config::MaxFrameDelta : config::MaxFrameDelta;
  frame.dt = frameCount_ == 0 ? config::FrameStep : std::min(dt, cap);
  return frame;
}

// One tick under the frame rule (FrameDriver::Close), then the app's hook and the game's
// requests of the platform; whether this was the run's last frame
void SdlGameLoop::StepEngine(FrameFacts& frame) {
  frames_->Close(frame.dt);
  if (options_.afterTick) options_.afterTick(*s_.engine);
  PlatformRequests();
  ++frameCount_;
  frame.running = Seconds(WallClock::now() - loopStart_);
  frame.last = (options_.quitAfterFrames > 0 && frameCount_ >= options_.quitAfterFrames) ||
               (options_.quitAfterSeconds > 0 && frame.running >= options_.quitAfterSeconds);
}

// Vsync paces drawn frames; otherwise wait out the frame, or sleep until the next event
// or routine wake-up when nothing is going on
void SdlGameLoop::Pace(const FrameFacts& frame) {
  Engine& engine = *s_.engine;
  bool busy = frame.changed || frame.hadInput || input_->anythingHeld() || s_.mixer->startsWaiting();
  double frameLeft = config::FrameStep - Seconds(WallClock::now() - frame.start);
  double idle = busy ? 0 : IdleSleepSeconds(engine.routines(), engine.clock, options_.idleMaxSleep);
  if (options_.quitAfterSeconds > 0) idle = std::min(idle, std::max(0.0, options_.quitAfterSeconds - frame.running));
  // A run told to stop after N frames wants those frames at the frame rate, idle or not
  if (options_.quitAfterFrames > 0) idle = 0;
  // (a frame that overran its time did not sleep)
  idleWait_ = idle > 0 && idle > frameLeft;
  sleptLastFrame_ = idleWait_;
  wait_ = idleWait_ ? idle : (frameLeft > 0 && !(frame.changed && vsync_)) ? frameLeft : 0;
}

}  // namespace tv
