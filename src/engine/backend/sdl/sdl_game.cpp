#include "engine/backend/sdl/sdl_game.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/backend/sdl/device_profiles.hpp"
#include "engine/backend/sdl/font_library.hpp"
#include "engine/backend/sdl/font_text_metrics.hpp"
#include "engine/backend/sdl/font_resolver.hpp"
#include "engine/backend/sdl/frame_pacing.hpp"
#include "engine/backend/sdl/orientation_hint.hpp"
#include "engine/backend/sdl/renderer_choice.hpp"
#include "engine/backend/sdl/sdl_input.hpp"
#include "engine/backend/sdl/sdl_mixer.hpp"
#include "engine/backend/sdl/session_bus.hpp"
#include "engine/backend/sdl/ui_renderer.hpp"
#include "engine/backend/sdl/viewport.hpp"
#include "engine/config.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_layout.hpp"

namespace tv {
namespace {

using WallClock = std::chrono::steady_clock;

double Seconds(WallClock::duration d) { return std::chrono::duration<double>(d).count(); }

// The window's size in points: given, the desktop default, or the device fitted into
// nine tenths of the display
void InitialWindowSize(const SdlOptions& options, const DeviceProfile& profile, int* w, int* h) {
  if (options.width > 0 && options.height > 0) {
    *w = options.width;
    *h = options.height;
    return;
  }
  if (profile.width <= 0) {
    *w = 1280;
    *h = 720;
    return;
  }
  SDL_Rect usable{0, 0, 1280, 720};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 720};
  double scale = std::min({1.0, usable.w * 0.9 / profile.width, usable.h * 0.9 / profile.height});
  *w = std::max(1, static_cast<int>(profile.width * scale));
  *h = std::max(1, static_cast<int>(profile.height * scale));
}

#ifdef __EMSCRIPTEN__
// The page's safe area (CSS env(safe-area-inset-*), on the #safe element of web/shell.html)
// in screen pixels from the bottom-left corner; the whole screen where the page has none
EM_JS(void, PageSafeInsets, (float* insets), {
  var safe = document.getElementById('safe');
  var r = safe ? safe.getBoundingClientRect() : null;
  var v = r ? [r.left, r.top, window.innerWidth - r.right, window.innerHeight - r.bottom] : [0, 0, 0, 0];
  for (var i = 0; i < 4; i++) HEAPF32[(insets >> 2) + i] = Math.max(0, v[i] || 0);
});

RectF BrowserSafeArea(int width, int height, int cssWidth, int cssHeight) {
  float inset[4] = {0, 0, 0, 0};  // left, top, right, bottom in CSS pixels
  PageSafeInsets(inset);
  float sx = cssWidth > 0 ? float(width) / float(cssWidth) : 1.0f;
  float sy = cssHeight > 0 ? float(height) / float(cssHeight) : 1.0f;
  float left = inset[0] * sx, top = inset[1] * sy, right = inset[2] * sx, bottom = inset[3] * sy;
  if (left + right >= float(width) || top + bottom >= float(height)) return {0, 0, float(width), float(height)};
  return {left, bottom, float(width) - left - right, float(height) - top - bottom};
}
#endif

// Everything one run owns, torn down in a safe order: the engine (whose sources tell
// the mixer they go) before the mixer, the renderer's textures before the renderer
struct Session {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;  // the screen's image when letterboxed
  std::unique_ptr<FontConfigResolver> resolver;
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<FontTextMetrics> metrics;
  std::unique_ptr<SdlMixer> mixer;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiRenderer> ui;
  bool sdlStarted = false;

  ~Session() {
    engine.reset();
    mixer.reset();
    ui.reset();
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (resolver && CurrentFontResolver() == resolver.get()) SetCurrentFontResolver(nullptr);
    fonts.reset();
    resolver.reset();
    if (sdlStarted) SDL_Quit();
  }
};

bool WritePng(SDL_Renderer* renderer, int w, int h, const std::string& path) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, path.c_str()) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

// One run of the game: Start sets it up, then Frame runs once per tick until it returns
// false. It lives on the heap: in the browser the loop outlives RunSdlGame's stack frame.
class SdlGameLoop {
 public:
  SdlGameLoop(const SdlOptions& options, BuildGame buildGame)
      : options_(options), buildGame_(std::move(buildGame)) {}

  // The window, the services and the game; -1 when the loop is to run, otherwise the
  // status RunSdlGame returns
  int Start();
  // Input of the frame, one tick, platform requests, drawing. False when the loop is over.
  bool Frame();
  // How long to wait before the next frame, in seconds, and whether it is an idle wait
  // (nothing changes until an event or a routine wakes up)
  double waitSeconds() const { return wait_; }
  bool idleWait() const { return idleWait_; }
  // Desktop pacing: waits as waitSeconds says, woken early by an event
  void Wait();
  int result() const { return result_; }

 private:
  void UpdateScreen();
  void Draw();
  void ReadInput(bool* hadInput, bool* redraw);
  void PlatformRequests();

  SdlOptions options_;
  BuildGame buildGame_;  // owns what the game's services hold: outlives the session
  Session s_;
  const DeviceProfile* profile_ = nullptr;
  SDL_RendererInfo info_{};
  bool vsync_ = false;
  Viewport viewport_;
  SdlInput input_;
  bool textInput_ = false;
  SDL_Rect imeRect_{0, 0, 0, 0};
  int sleepTimeout_ = SleepTimeout::SystemSetting;
  bool sleptLastFrame_ = false;
  bool firstPresent_ = true;
  int frames_ = 0;
  WallClock::time_point started_;
  WallClock::time_point last_;
  WallClock::time_point loopStart_;
  double windowReady_ = 0, servicesReady_ = 0, gameBuilt_ = 0, prepared_ = 0;
  double wait_ = 0;
  bool idleWait_ = false;
  int result_ = 0;
};

int SdlGameLoop::Start() {
  started_ = WallClock::now();
  profile_ = FindDeviceProfile(options_.device.empty() ? "desktop" : options_.device);
  if (!profile_) {
    std::fprintf(stderr, "tovalen play: unknown device \"%s\"; known devices: %s\n", options_.device.c_str(),
                 DeviceProfileNames().c_str());
    return 2;
  }

  // Touches arrive as touches and the mouse as the mouse, never one made up from the other
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  KeepBusFromAutolaunching();  // the game leaves no bus daemon behind
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr,
                 "tovalen play: no display available (%s).\n"
                 "Run the game without a window with `tovalen run PLAY_SCRIPT` instead.\n",
                 SDL_GetError());
    return 1;
  }
  s_.sdlStarted = true;
  // Without a display SDL falls back to its invisible "offscreen" driver; a player would
  // get a game nobody can see. Only an explicit SDL_VIDEODRIVER (tests) may choose it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(chosen && *chosen)) {
    std::fprintf(stderr,
                 "tovalen play: no display available (only SDL's invisible \"%s\" video driver was found).\n"
                 "Run the game without a window with `tovalen run PLAY_SCRIPT` instead.\n",
                 driver);
    return 1;
  }
#if defined(__ANDROID__)
  // The landscape lock: SDL reads the allowed orientations when it makes the window, which
  // is before the game exists, so this is the screen's own orientation, the one the
  // game's lockLandscapeOnMobile writes. Desktop windows have no orientation.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint(Screen{}.orientation));
#endif
  int winW = 0, winH = 0;
  InitialWindowSize(options_, *profile_, &winW, &winH);
  Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s_.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                               windowFlags);
  if (!s_.window) {
    std::fprintf(stderr,
                 "tovalen play: cannot open a window (%s).\n"
                 "Run the game without a window with `tovalen run PLAY_SCRIPT` instead.\n",
                 SDL_GetError());
    return 1;
  }
  bool softwareFallback = false;
  s_.renderer = CreateWindowRenderer(s_.window, options_.vsync, &softwareFallback);
  if (!s_.renderer) {
    std::fprintf(stderr, "tovalen play: cannot draw into the window (%s).\n", SDL_GetError());
    return 1;
  }
  SDL_GetRendererInfo(s_.renderer, &info_);
  // Start-up phases for --report-first-frame: window, services, game, first draw
  windowReady_ = Seconds(WallClock::now() - started_);
  // The software renderer claims vsync but presents at once: the loop paces it
  vsync_ = (info_.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::strcmp(info_.name, "software") != 0;
  SDL_StopTextInput();  // only while an input field has the focus

  s_.resolver = std::make_unique<FontConfigResolver>();
  s_.fonts = std::make_unique<FontLibrary>(*s_.resolver);
  s_.engine = std::make_unique<Engine>();
  Engine& engine = *s_.engine;
  // Game time steps by the clamped frame delta; real time is the wall clock
  engine.clock.FollowMonotonicClock();
  s_.fonts->SetLog(&engine.log);
  s_.mixer = std::make_unique<SdlMixer>(&engine.log, !options_.mute);
  engine.fonts = s_.resolver.get();
  s_.metrics = std::make_unique<FontTextMetrics>(*s_.fonts);
  engine.textMetrics = s_.metrics.get();
  SetCurrentFontResolver(s_.resolver.get());
  engine.mixer = s_.mixer.get();
  engine.device.isMobile = profile_->mobile;
  engine.device.isEditorPreview = options_.preview;
  engine.input.touchSupported = profile_->mobile || SDL_GetNumTouchDevices() > 0;
  if (softwareFallback) engine.log.Info("sdl: no graphics hardware; drawing with the software renderer");
  if (!vsync_) engine.log.Info(std::string("sdl: renderer ") + info_.name + " presents without vsync");

  UpdateScreen();
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  engine.input.SetMousePosition(viewport_.WindowToScreen(float(mx), float(my)));

  servicesReady_ = Seconds(WallClock::now() - started_);
  if (!buildGame_(engine)) return 2;
  gameBuilt_ = Seconds(WallClock::now() - started_);
  s_.ui = std::make_unique<UiRenderer>(s_.renderer, *s_.fonts);
  // The target texture of a letterboxed screen keeps its pixels whatever the renderer
  if (s_.target) s_.ui->SetRetainedTarget(true);
  last_ = loopStart_ = WallClock::now();
  return -1;
}

void SdlGameLoop::UpdateScreen() {
  Engine& engine = *s_.engine;
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(s_.renderer, &ow, &oh);
  SDL_GetWindowSize(s_.window, &ww, &wh);
  Vec2 output{float(ow), float(oh)}, window{float(ww), float(wh)};
  if (profile_->width > 0) {
    engine.screen.width = profile_->width;
    engine.screen.height = profile_->height;
    engine.screen.safeArea = profile_->safeArea;
    viewport_ = Viewport::Fit({float(profile_->width), float(profile_->height)}, output, window);
  } else {
    engine.screen.width = std::max(1, ow);
    engine.screen.height = std::max(1, oh);
    engine.screen.safeArea = {0, 0, float(engine.screen.width), float(engine.screen.height)};
#ifdef __EMSCRIPTEN__
    engine.screen.safeArea = BrowserSafeArea(engine.screen.width, engine.screen.height, ww, wh);
#endif
    viewport_ = Viewport::Direct(output, window);
  }
  if (!viewport_.direct() && !s_.target) {
    s_.target = SDL_CreateTexture(s_.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  engine.screen.width, engine.screen.height);
    if (s_.target) SDL_SetTextureScaleMode(s_.target, SDL_ScaleModeLinear);
  }
}

void SdlGameLoop::Draw() {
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

void SdlGameLoop::ReadInput(bool* hadInput, bool* redraw) {
  Engine& engine = *s_.engine;
  input_.BeginFrame(engine);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
      engine.RequestQuit();
    } else if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          UpdateScreen();
          *redraw = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          *redraw = true;
          break;
        default: break;
      }
    } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
      *redraw = true;
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
      bool full = (SDL_GetWindowFlags(s_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(s_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    *hadInput |= input_.Apply(e, engine, viewport_);
  }
  input_.EndFrame(engine);
}

// The game's requests of the platform: the on-screen keyboard and IME, screen sleep
void SdlGameLoop::PlatformRequests() {
  Engine& engine = *s_.engine;
  EventSystem* events = EventSystem::current(engine);
  InputField* field = events ? events->focusedInputField() : nullptr;
  if ((field != nullptr) != textInput_) {
    textInput_ = field != nullptr;
    textInput_ ? SDL_StartTextInput() : SDL_StopTextInput();
    input_.textInputActive = textInput_;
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

bool SdlGameLoop::Frame() {
  Engine& engine = *s_.engine;
  if (engine.quitRequested()) return false;
  WallClock::time_point frameStart = WallClock::now();
  double dt = Seconds(frameStart - last_);
  last_ = frameStart;
  // After an intended idle sleep the clock catches up in full: nothing ran meanwhile
  dt = frames_ == 0 ? config::FrameStep
                    : std::min(dt, sleptLastFrame_ ? options_.idleMaxSleep + config::MaxFrameDelta : config::MaxFrameDelta);

  bool hadInput = false, redraw = false;
  ReadInput(&hadInput, &redraw);
  if (engine.quitRequested()) return false;

  // One tick
  engine.Step(dt);
  s_.mixer->Update();
  if (options_.afterTick) options_.afterTick(engine);
  PlatformRequests();

  // Drawing: only a changed picture is drawn and presented
  ++frames_;
  double running = Seconds(WallClock::now() - loopStart_);
  bool lastFrame = (options_.quitAfterFrames > 0 && frames_ >= options_.quitAfterFrames) ||
                   (options_.quitAfterSeconds > 0 && running >= options_.quitAfterSeconds);
  if (redraw) s_.ui->Invalidate();
  bool changed = s_.ui->Prepare(engine) || redraw;
  if (frames_ == 1) prepared_ = Seconds(WallClock::now() - started_);
  if (changed || lastFrame) {
    Draw();
    if (lastFrame && !options_.screenshotPath.empty()) {
      if (s_.target) SDL_SetRenderTarget(s_.renderer, s_.target);
      bool ok = WritePng(s_.renderer, engine.screen.width, engine.screen.height, options_.screenshotPath);
      if (s_.target) SDL_SetRenderTarget(s_.renderer, nullptr);
      if (!ok) {
        std::fprintf(stderr, "tovalen play: cannot write the screenshot %s: %s\n", options_.screenshotPath.c_str(),
                     SDL_GetError());
        result_ = 3;
      }
    }
    SDL_RenderPresent(s_.renderer);
    if (firstPresent_ && options_.reportFirstFrame) {
      double now = Seconds(WallClock::now() - started_);
      std::fprintf(stderr,
                   "first-frame: %.1f ms (renderer %s%s; window %.1f, services %.1f, game %.1f, first frame "
                   "and layout %.1f, draw and present %.1f)\n",
                   now * 1000.0, info_.name, vsync_ ? ", vsync" : "", windowReady_ * 1000.0,
                   (servicesReady_ - windowReady_) * 1000.0, (gameBuilt_ - servicesReady_) * 1000.0,
                   (prepared_ - gameBuilt_) * 1000.0, (now - prepared_) * 1000.0);
    }
#ifdef __EMSCRIPTEN__
    if (firstPresent_) {
      EM_ASM({
        if (typeof Tovalen !== 'undefined') Tovalen.firstFrameAt = performance.now();
      });
    }
#endif
    firstPresent_ = false;
  }
  if (lastFrame) return false;

  // Pacing: vsync paces drawn frames; otherwise wait out the frame, or sleep until the
  // next event or routine wake-up when nothing is going on
  bool busy = changed || hadInput || input_.anythingHeld();
  double frameLeft = config::FrameStep - Seconds(WallClock::now() - frameStart);
  double idle = busy ? 0 : IdleSleepSeconds(engine.routines(), engine.clock, options_.idleMaxSleep);
  if (options_.quitAfterSeconds > 0) idle = std::min(idle, std::max(0.0, options_.quitAfterSeconds - running));
  // A run told to stop after N frames wants those frames at the frame rate, idle or not
  if (options_.quitAfterFrames > 0) idle = 0;
  // (a frame that overran its time did not sleep)
  idleWait_ = idle > 0 && idle > frameLeft;
  sleptLastFrame_ = idleWait_;
  wait_ = idleWait_ ? idle : (frameLeft > 0 && !(changed && vsync_)) ? frameLeft : 0;
  return true;
}

void SdlGameLoop::Wait() {
  if (wait_ > 0) SDL_WaitEventTimeout(nullptr, SleepMilliseconds(wait_));
}

#ifdef __EMSCRIPTEN__
// The browser calls one frame per animation frame while the game is busy; while it is
// idle the next frame is a timer, and the page wakes the loop at once on input
// (web/shell.html calls tovalen_wake).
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
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void tovalen_wake() { emscripten_set_main_loop_timing(EM_TIMING_RAF, 1); }
#endif

int RunSdlGame(const SdlOptions& options, const BuildGame& buildGame) {
  auto loop = std::make_unique<SdlGameLoop>(options, buildGame);
  if (int status = loop->Start(); status >= 0) return status;
#ifdef __EMSCRIPTEN__
  // The browser drives the loop from here on; RunSdlGame does not return
  emscripten_set_main_loop_arg(BrowserFrame, loop.release(), 0, 1);
  return 0;
#else
  while (loop->Frame()) loop->Wait();
  return loop->result();
#endif
}

}  // namespace tv
