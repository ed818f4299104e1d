// The SDL back end's main loop: a window, the engine stepped by the wall clock, the UI
// drawn with vsync, SDL_mixer sound, and sleep while nothing is due.
//
//   tv::SdlOptions options;                      // 1280 x 720, resizable
//   options.device = "phone-notch";              // optional: simulate a phone
//   return tv::RunSdlGame(options, [&](tv::Engine& engine) {
//     engine.resources = &loader;                 // the app's own services
//     return LoadMyScene(engine);                 // false: RunSdlGame returns 2
//   });
//
// Before the callback runs, engine.fonts (and the Font factories' resolver) and
// engine.mixer are set, engine.screen and engine.device describe the window or profile.
// On desktops the callback runs on a thread of its own while SDL starts and the window
// opens (start-up costs the longer of the two, not their sum): it must not call SDL's
// video, window, event or renderer functions, and engine.screen is the size asked for
// (the device's, or the window's) until the window is open and sets what it got, as a
// resize would. Elsewhere it runs after the window opens. Either way the first frame
// comes after it.
// Each frame, under the frame rule (engine/backend/frame_driver.hpp; the steps are in
// sdl_game_loop.hpp): input of the frame -> Step(min(real delta, MaxFrameDelta)) -> mixer
// Update (real time is the monotonic clock since the application started, not the
// clamped sum) -> draw and present when the picture changed -> pace. The renderer is the accelerated one with
// vsync; where OpenGL only rasterises on the CPU (Mesa llvmpipe, e.g. under Xvfb) SDL's
// software renderer is used instead, which redraws only the changed region. When nothing changed, no input arrived
// and no routine is due, the loop waits for the next event or routine wake-up (at most
// IdleMaxSleep, so polled time-based state stays fresh). F11 toggles full screen.
// Without a display it prints an error naming the headless alternative and returns 1.
#pragma once

#include <functional>
#include <string>

namespace tv {

class Engine;

// Longest idle sleep of the loop, in seconds
inline constexpr double IdleMaxSleep = 0.5;

struct SdlOptions {
  std::string title = "Tovalen";
  // Window size in points; 0 = the default (1280 x 720, or the device fitted to the display)
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  // Device profile name (see device_profiles.hpp); empty = desktop
  std::string device;
  // engine.device.isEditorPreview
  bool preview = false;
  bool vsync = true;
  // No audio device at all
  bool mute = false;

  // Automation: quit after this many frames (0 = run until the game or the user quits);
  // with screenshotPath, the last frame drawn is written there as a PNG
  int quitAfterFrames = 0;
  std::string screenshotPath;
  // Automation: quit after this many seconds of running (0 = no limit)
  double quitAfterSeconds = 0;
  // Measurements: print the time from the start of RunSdlGame to the first present
  bool reportFirstFrame = false;

  // Called after every tick, before drawing (the app's file watching)
  std::function<void(Engine&)> afterTick;
  // Longest idle sleep; a caller that polls something outside the game wants it shorter
  double idleMaxSleep = IdleMaxSleep;
};

// Return value: 0 after a normal quit, 1 when no window could be made (message on
// stderr), 2 when buildGame returned false, 3 when the screenshot could not be written
using BuildGame = std::function<bool(Engine&)>;
int RunSdlGame(const SdlOptions& options, const BuildGame& buildGame);

}  // namespace tv
