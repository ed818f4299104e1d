// The window loop behind RunSdlGame (sdl_game.hpp), in named steps. One frame:
//
//   ReadInput   the frame opens (FrameDriver::Open), SDL's events go to the feed
//   StepEngine  the frame closes (touches, Engine::Step, the mixer), the app's tick
//               hook, the game's requests of the platform (IME, screen sleep)
//   Draw        a changed picture is drawn and presented; the last one is the screenshot
//   Pace        how long to wait: vsync, the rest of the frame, or an idle sleep
//
// Start (sdl_game_start.cpp) opens the window and the services and builds the game; the
// platform's main loop (platform::RunMainLoop) drives Frame. The loop lives on the heap:
// in the browser it outlives RunSdlGame's stack frame.
// Internal to the SDL back end.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>

#include "engine/backend/frame_driver.hpp"
#include "engine/backend/headless/software_capture.hpp"
#include "engine/backend/sdl/audio/sdl_mixer.hpp"
#include "engine/backend/sdl/fonts/font_library.hpp"
#include "engine/backend/sdl/fonts/font_text_metrics.hpp"
#include "engine/backend/sdl/render/ui_renderer.hpp"
#include "engine/backend/sdl/window/device_profiles.hpp"
#include "engine/backend/sdl/window/sdl_game.hpp"
#include "engine/backend/sdl/window/sdl_input.hpp"
#include "engine/backend/sdl/window/viewport.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/system_fonts.hpp"

namespace tv {

using WallClock = std::chrono::steady_clock;

inline double Seconds(WallClock::duration d) { return std::chrono::duration<double>(d).count(); }

// Everything one run owns, torn down in a safe order: the engine (whose sources tell
// the mixer they go) before the mixer, the renderer's textures before the renderer
struct SdlSession {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;  // the screen's image when letterboxed
  std::unique_ptr<SystemFontResolver> resolver;
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<FontTextMetrics> metrics;
  std::unique_ptr<SoftwareCapture> capture;
  std::unique_ptr<SdlMixer> mixer;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiRenderer> ui;
  bool sdlStarted = false;

  SdlSession() = default;
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession();
};

class SdlGameLoop final : public platform::MainLoop {
 public:
  SdlGameLoop(const SdlOptions& options, BuildGame buildGame)
      : options_(options), buildGame_(std::move(buildGame)) {}

  // The window, the services and the game; -1 when the loop is to run, otherwise the
  // status RunSdlGame returns
  int Start();
  // One frame. False when the loop is over.
  bool Frame() override;
  // How long to wait before the next frame, and whether it is an idle wait (nothing
  // changes until an event or a routine wakes up)
  int waitMilliseconds() const override;
  bool idleWait() const override { return idleWait_; }
  int result() const override { return result_; }

 private:
  // What one frame learns, for the steps after it
  struct FrameFacts {
    WallClock::time_point start;
    double dt = 0;          // the tick's game-time step
    bool hadInput = false;  // input for the game arrived
    bool redraw = false;    // the window asks for its picture again
    bool changed = false;   // a new picture was drawn
    bool last = false;      // the run's last frame (--frames, --quit-after)
    double running = 0;     // seconds since the loop started
  };

  // Set-up (sdl_game_start.cpp)
  void SetHints();
  int OpenSdlWindow();  // StartSdl, then OpenWindow
  int StartSdl();
  int OpenWindow();
  void StartServices();
  void AttachWindow();
  void UpdateScreen();

  // The frame's steps
  FrameFacts StartFrame();
  void ReadInput(FrameFacts& frame);   // sdl_game_input.cpp
  void StepEngine(FrameFacts& frame);
  void PlatformRequests();             // sdl_game_input.cpp
  void Draw(FrameFacts& frame);        // sdl_game_draw.cpp
  void Pace(const FrameFacts& frame);

  // Drawing (sdl_game_draw.cpp)
  void DrawScreen();
  void WriteScreenshot();
  void ReportFirstFrame() const;

  SdlOptions options_;
  BuildGame buildGame_;  // owns what the game's services hold: outlives the session
  SdlSession s_;
  std::unique_ptr<FrameDriver> frames_;  // after the session: gone before its engine
  std::unique_ptr<SdlInput> input_;
  const DeviceProfile* profile_ = nullptr;
  SDL_RendererInfo info_{};
  bool vsync_ = false;
  bool softwareFallback_ = false;
  Viewport viewport_;
  bool textInput_ = false;
  SDL_Rect imeRect_{0, 0, 0, 0};
  int sleepTimeout_ = SleepTimeout::SystemSetting;
  bool sleptLastFrame_ = false;
  bool firstPresent_ = true;
  int frameCount_ = 0;
  WallClock::time_point started_;
  WallClock::time_point last_;
  WallClock::time_point loopStart_;
  // Start-up phases, in seconds: the window open, then the services and the game (on
  // desktops the game's is the wait for its build after the window), ready when both are
  double windowSeconds_ = 0, servicesSeconds_ = 0, gameSeconds_ = 0, ready_ = 0, prepared_ = 0;
  double wait_ = 0;
  bool idleWait_ = false;
  int result_ = 0;
};

}  // namespace tv
