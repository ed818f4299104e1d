#include "engine/backend/sdl/sdl_game.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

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
    SDL_Quit();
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

}  // namespace

int RunSdlGame(const SdlOptions& options, const BuildGame& buildGame) {
  WallClock::time_point started = WallClock::now();
  const DeviceProfile* profile = FindDeviceProfile(options.device.empty() ? "desktop" : options.device);
  if (!profile) {
    std::fprintf(stderr, "tovalen play: unknown device \"%s\"; known devices: %s\n", options.device.c_str(),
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
    SDL_Quit();
    return 1;
  }
#if defined(__ANDROID__)
  // The landscape lock: SDL reads the allowed orientations when it makes the window, which
  // is before the game exists, so this is the screen's own orientation, the one the
  // game's lockLandscapeOnMobile writes. Desktop windows have no orientation.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint(Screen{}.orientation));
#endif
  Session s;
  int winW = 0, winH = 0;
  InitialWindowSize(options, *profile, &winW, &winH);
  Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                              windowFlags);
  if (!s.window) {
    std::fprintf(stderr,
                 "tovalen play: cannot open a window (%s).\n"
                 "Run the game without a window with `tovalen run PLAY_SCRIPT` instead.\n",
                 SDL_GetError());
    return 1;
  }
  bool softwareFallback = false;
  s.renderer = CreateWindowRenderer(s.window, options.vsync, &softwareFallback);
  if (!s.renderer) {
    std::fprintf(stderr, "tovalen play: cannot draw into the window (%s).\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(s.renderer, &info);
  // Start-up phases for --report-first-frame: window, services, game, first draw
  double windowReady = Seconds(WallClock::now() - started);
  // The software renderer claims vsync but presents at once: the loop paces it
  bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::strcmp(info.name, "software") != 0;
  SDL_StopTextInput();  // only while an input field has the focus

  s.resolver = std::make_unique<FontConfigResolver>();
  s.fonts = std::make_unique<FontLibrary>(*s.resolver);
  s.engine = std::make_unique<Engine>();
  Engine& engine = *s.engine;
  // Game time steps by the clamped frame delta; real time is the wall clock
  engine.clock.FollowMonotonicClock();
  s.fonts->SetLog(&engine.log);
  s.mixer = std::make_unique<SdlMixer>(&engine.log, !options.mute);
  engine.fonts = s.resolver.get();
  s.metrics = std::make_unique<FontTextMetrics>(*s.fonts);
  engine.textMetrics = s.metrics.get();
  SetCurrentFontResolver(s.resolver.get());
  engine.mixer = s.mixer.get();
  engine.device.isMobile = profile->mobile;
  engine.device.isEditorPreview = options.preview;
  engine.input.touchSupported = profile->mobile || SDL_GetNumTouchDevices() > 0;
  if (softwareFallback) engine.log.Info("sdl: no graphics hardware; drawing with the software renderer");
  if (!vsync) engine.log.Info(std::string("sdl: renderer ") + info.name + " presents without vsync");

  Viewport viewport;
  auto updateScreen = [&] {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
    SDL_GetWindowSize(s.window, &ww, &wh);
    Vec2 output{float(ow), float(oh)}, window{float(ww), float(wh)};
    if (profile->width > 0) {
      engine.screen.width = profile->width;
      engine.screen.height = profile->height;
      engine.screen.safeArea = profile->safeArea;
      viewport = Viewport::Fit({float(profile->width), float(profile->height)}, output, window);
    } else {
      engine.screen.width = std::max(1, ow);
      engine.screen.height = std::max(1, oh);
      engine.screen.safeArea = {0, 0, float(engine.screen.width), float(engine.screen.height)};
      viewport = Viewport::Direct(output, window);
    }
    if (!viewport.direct() && !s.target) {
      s.target = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   engine.screen.width, engine.screen.height);
      if (s.target) SDL_SetTextureScaleMode(s.target, SDL_ScaleModeLinear);
    }
  };
  updateScreen();
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  engine.input.SetMousePosition(viewport.WindowToScreen(float(mx), float(my)));

  double servicesReady = Seconds(WallClock::now() - started);
  if (!buildGame(engine)) return 2;
  double gameBuilt = Seconds(WallClock::now() - started);
  s.ui = std::make_unique<UiRenderer>(s.renderer, *s.fonts);
  // The target texture of a letterboxed screen keeps its pixels whatever the renderer
  if (s.target) s.ui->SetRetainedTarget(true);
  double prepared = 0;

  SdlInput input;
  bool textInput = false;
  SDL_Rect imeRect{0, 0, 0, 0};
  int sleepTimeout = SleepTimeout::SystemSetting;
  bool sleptLastFrame = false;
  bool firstPresent = true;
  int frames = 0;
  WallClock::time_point last = WallClock::now();
  WallClock::time_point loopStart = last;
  int result = 0;

  auto draw = [&] {
    if (s.target) {
      SDL_SetRenderTarget(s.renderer, s.target);
      s.ui->Render();
      SDL_SetRenderTarget(s.renderer, nullptr);
      SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
      SDL_RenderClear(s.renderer);
      SDL_Rect dest = viewport.OutputRect();
      SDL_RenderCopy(s.renderer, s.target, nullptr, &dest);
    } else {
      s.ui->Render();
    }
  };

  while (!engine.quitRequested()) {
    WallClock::time_point frameStart = WallClock::now();
    double dt = Seconds(frameStart - last);
    last = frameStart;
    // After an intended idle sleep the clock catches up in full: nothing ran meanwhile
    dt = frames == 0 ? config::FrameStep : std::min(dt, sleptLastFrame ? options.idleMaxSleep + config::MaxFrameDelta
                                                                        : config::MaxFrameDelta);

    // Input of the frame
    input.BeginFrame(engine);
    bool hadInput = false, redraw = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
        engine.RequestQuit();
      } else if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            updateScreen();
            redraw = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            redraw = true;
            break;
          default: break;
        }
      } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
        redraw = true;
      } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
        bool full = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      hadInput |= input.Apply(e, engine, viewport);
    }
    input.EndFrame(engine);
    if (engine.quitRequested()) break;

    // One tick
    engine.Step(dt);
    s.mixer->Update();
    if (options.afterTick) options.afterTick(engine);

    // Platform requests of the game: the on-screen keyboard and IME, screen sleep
    EventSystem* events = EventSystem::current(engine);
    InputField* field = events ? events->focusedInputField() : nullptr;
    if ((field != nullptr) != textInput) {
      textInput = field != nullptr;
      textInput ? SDL_StartTextInput() : SDL_StopTextInput();
      input.textInputActive = textInput;
      if (!textInput) engine.input.SetComposition("");
    }
    if (field && field->element()) {
      SDL_Rect r = viewport.ScreenToWindow(ScreenRect(*field->element()));
      if (r.x != imeRect.x || r.y != imeRect.y || r.w != imeRect.w || r.h != imeRect.h) {
        imeRect = r;
        SDL_SetTextInputRect(&imeRect);
      }
    }
    if (engine.screen.sleepTimeout != sleepTimeout) {
      sleepTimeout = engine.screen.sleepTimeout;
      sleepTimeout == SleepTimeout::NeverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }

    // Drawing: only a changed picture is drawn and presented
    ++frames;
    double running = Seconds(WallClock::now() - loopStart);
    bool lastFrame = (options.quitAfterFrames > 0 && frames >= options.quitAfterFrames) ||
                     (options.quitAfterSeconds > 0 && running >= options.quitAfterSeconds);
    if (redraw) s.ui->Invalidate();
    bool changed = s.ui->Prepare(engine) || redraw;
    if (frames == 1) prepared = Seconds(WallClock::now() - started);
    if (changed || lastFrame) {
      draw();
      if (lastFrame && !options.screenshotPath.empty()) {
        if (s.target) SDL_SetRenderTarget(s.renderer, s.target);
        bool ok = WritePng(s.renderer, engine.screen.width, engine.screen.height, options.screenshotPath);
        if (s.target) SDL_SetRenderTarget(s.renderer, nullptr);
        if (!ok) {
          std::fprintf(stderr, "tovalen play: cannot write the screenshot %s: %s\n", options.screenshotPath.c_str(),
                       SDL_GetError());
          result = 3;
        }
      }
      SDL_RenderPresent(s.renderer);
      if (firstPresent && options.reportFirstFrame) {
        double now = Seconds(WallClock::now() - started);
        std::fprintf(stderr,
                     "first-frame: %.1f ms (renderer %s%s; window %.1f, services %.1f, game %.1f, first frame "
                     "and layout %.1f, draw and present %.1f)\n",
                     now * 1000.0, info.name, vsync ? ", vsync" : "", windowReady * 1000.0,
                     (servicesReady - windowReady) * 1000.0, (gameBuilt - servicesReady) * 1000.0,
                     (prepared - gameBuilt) * 1000.0, (now - prepared) * 1000.0);
      }
      firstPresent = false;
    }
    if (lastFrame) break;

    // Pacing: vsync paces drawn frames; otherwise wait out the frame, or sleep until the
    // next event or routine wake-up when nothing is going on
    bool busy = changed || hadInput || input.anythingHeld();
    double frameLeft = config::FrameStep - Seconds(WallClock::now() - frameStart);
    double idle = busy ? 0 : IdleSleepSeconds(engine.routines(), engine.clock, options.idleMaxSleep);
    if (options.quitAfterSeconds > 0) idle = std::min(idle, std::max(0.0, options.quitAfterSeconds - running));
    // A run told to stop after N frames wants those frames at the frame rate, idle or not
    if (options.quitAfterFrames > 0) idle = 0;
    sleptLastFrame = false;
    // (a frame that overran its time did not sleep)
    if (idle > 0 && idle > frameLeft) {
      SDL_WaitEventTimeout(nullptr, SleepMilliseconds(idle));
      sleptLastFrame = true;
    } else if (frameLeft > 0 && !(changed && vsync)) {
      SDL_WaitEventTimeout(nullptr, SleepMilliseconds(frameLeft));
    }
  }
  return result;
}

}  // namespace tv
