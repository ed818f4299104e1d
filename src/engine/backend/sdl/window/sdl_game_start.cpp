// The window loop's set-up: SDL and its hints, the window and its renderer, the
// engine's services, the screen, then the game (sdl_game_loop.hpp)
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <system_error>

#include "engine/assets/memory_budget.hpp"
#include "engine/assets/sdl_threads.hpp"
#include "engine/backend/sdl/render/renderer_choice.hpp"
#include "engine/backend/sdl/window/sdl_game_loop.hpp"
#include "engine/backend/sdl/window/video_thread.hpp"
#include "engine/backend/sdl/window/window_presentation.hpp"
#include "engine/platform/platform.hpp"

namespace tv {
namespace {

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

// The media budget a loaded scene asks for ("mediaMemoryMB"), or the engine's default
void ApplyMediaMemory(const Engine& engine) {
  std::size_t bytes = config::MediaCacheBytes;
  for (const auto& scene : engine.scenes()) {
    if (scene->mediaMemoryBytes != 0) bytes = scene->mediaMemoryBytes;
  }
  MemoryBudget::Media().SetLimit(bytes);
}

// The game's build on a thread of its own (Wait joins it), or at once where no thread
// can be had
class GameBuild {
 public:
  GameBuild(const BuildGame& build, Engine& engine) {
    try {
      thread_ = std::async(std::launch::async, [&build, &engine] {
        CheckSdlCpuFeaturesSettled("the game's build");
        return build(engine);
      });
    } catch (const std::system_error&) {
      built_ = build(engine);
    }
  }
  GameBuild(const GameBuild&) = delete;
  GameBuild& operator=(const GameBuild&) = delete;
  ~GameBuild() {
    if (thread_.valid()) thread_.wait();
  }
  bool Wait() {
    if (thread_.valid()) built_ = thread_.get();
    return built_;
  }

 private:
  std::future<bool> thread_;
  bool built_ = false;
};

}  // namespace

namespace {

// The system is about to suspend the program: a phone stops the main loop inside its next
// poll, before the event would be read there, so it is watched as SDL sends it
int WatchSuspend(void* data, SDL_Event* e) {
  Engine* engine = static_cast<Engine*>(data);
  if (e->type == SDL_APP_WILLENTERBACKGROUND && engine->suspending) engine->suspending();
  return 0;
}

}  // namespace

SdlSession::~SdlSession() {
  // No call of the watch runs once this returns
  if (engine && sdlStarted) SDL_DelEventWatch(WatchSuspend, engine.get());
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

int SdlGameLoop::Start() {
  started_ = WallClock::now();
  profile_ = FindDeviceProfile(options_.device.empty() ? "desktop" : options_.device);
  if (!profile_) {
    std::fprintf(stderr, "tovalen play: unknown device \"%s\"; known devices: %s\n", options_.device.c_str(),
                 DeviceProfileNames().c_str());
    return 2;
  }
  SetHints();
  // Fontconfig loads on its own thread while the window and the renderer are made
  s_.resolver = platform::MakeSystemFontResolver();
  // Start-up phases for --report-first-frame: window, services, game, first draw
  auto since = [this] { return Seconds(WallClock::now() - started_); };
  bool built = false;
  if (platform::BuildsGameOnOwnThread()) {
    // The game loads on a thread of its own while SDL starts and the window opens. It
    // touches neither the window nor the renderer; the screen it sees until the window
    // is open is the one asked for.
    StartServices();
    GameBuild build(buildGame_, *s_.engine);
    int status = OpenSdlWindow();
    windowSeconds_ = since();
    built = build.Wait();
    if (status >= 0) return status;
    gameSeconds_ = since() - windowSeconds_;
    AttachWindow();
    ready_ = since();
    servicesSeconds_ = ready_ - windowSeconds_ - gameSeconds_;
  } else {
    // One thread: the browser has none to spare; on Android the host's calls stay on
    // SDL's thread
    if (int status = OpenSdlWindow(); status >= 0) return status;
    windowSeconds_ = since();
    StartServices();
    AttachWindow();
    servicesSeconds_ = since() - windowSeconds_;
    built = buildGame_(*s_.engine);
    ready_ = since();
    gameSeconds_ = ready_ - windowSeconds_ - servicesSeconds_;
  }
  if (!built) return 2;
  SDL_AddEventWatch(WatchSuspend, s_.engine.get());
  ApplyMediaMemory(*s_.engine);
  ApplyWindowPresentation(*s_.engine, s_.window);
  s_.ui = std::make_unique<UiRenderer>(s_.renderer, *s_.fonts);
  // The target texture of a letterboxed screen keeps its pixels whatever the renderer
  if (s_.target) s_.ui->SetRetainedTarget(true);
  last_ = loopStart_ = WallClock::now();
  return -1;
}

// The game's hints to SDL, before any of SDL starts (and before the threads that may use
// it: fontconfig's, the game's build)
void SdlGameLoop::SetHints() {
  SettleSdlCpuFeatures();
  NoteSdlVideoThread();
  // Touches arrive as touches and the mouse as the mouse, never one made up from the other
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  platform::PrepareSdl();  // e.g. the desktop's: the game leaves no bus daemon behind
}

int SdlGameLoop::OpenSdlWindow() {
  CheckSdlVideoThread("SdlGameLoop::OpenSdlWindow");
  if (int status = StartSdl(); status >= 0) return status;
  return OpenWindow();
}

// SDL's video; 1 (and a message) without a display a player could see
int SdlGameLoop::StartSdl() {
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
  // The landscape lock, where the platform needs it before the window: the screen's own
  // orientation (the game, which writes lockLandscapeOnMobile's, does not exist yet)
  platform::BeforeWindowOpens(Screen{}.orientation);
  return -1;
}

// The window and its renderer; 1 (and a message) when either cannot be made
int SdlGameLoop::OpenWindow() {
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
  s_.renderer = CreateWindowRenderer(s_.window, options_.vsync, &softwareFallback_);
  if (!s_.renderer) {
    std::fprintf(stderr, "tovalen play: cannot draw into the window (%s).\n", SDL_GetError());
    return 1;
  }
  SDL_GetRendererInfo(s_.renderer, &info_);
  // The software renderer claims vsync but presents at once: the loop paces it
  vsync_ = (info_.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::strcmp(info_.name, "software") != 0;
  SDL_StopTextInput();  // only while an input field has the focus
  return -1;
}

// The engine with fonts, text metrics, the mixer and the device, and the screen asked
// for; nothing here needs the window
void SdlGameLoop::StartServices() {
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
  s_.capture = std::make_unique<SoftwareCapture>(*s_.fonts);
  engine.screenCapture = s_.capture.get();
  SetCurrentFontResolver(s_.resolver.get());
  engine.mixer = s_.mixer.get();
  engine.device.isMobile = profile_->mobile;
  engine.device.isEditorPreview = options_.preview;
  engine.input.touchSupported = profile_->mobile;
  // The device's screen, or the window's size as asked (the window may differ: high
  // density, full screen; the game follows as after a resize)
  if (profile_->width > 0) {
    engine.screen.width = profile_->width;
    engine.screen.height = profile_->height;
    engine.screen.safeArea = profile_->safeArea;
  } else {
    const bool asked = options_.width > 0 && options_.height > 0;
    engine.screen.width = asked ? options_.width : 1280;
    engine.screen.height = asked ? options_.height : 720;
    engine.screen.safeArea = {0, 0, float(engine.screen.width), float(engine.screen.height)};
  }
}

// The frame driver and input on the open window, the screen it has, what the renderer is
void SdlGameLoop::AttachWindow() {
  Engine& engine = *s_.engine;
  engine.input.touchSupported = profile_->mobile || SDL_GetNumTouchDevices() > 0;
  if (softwareFallback_) engine.log.Info("sdl: no graphics hardware; drawing with the software renderer");
  if (!vsync_) engine.log.Info(std::string("sdl: renderer ") + info_.name + " presents without vsync");
  frames_ = std::make_unique<FrameDriver>(engine);
  input_ = std::make_unique<SdlInput>(frames_->feed());
  input_->StartGamepads(&engine.log);

  UpdateScreen();
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  engine.input.SetMousePosition(viewport_.WindowToScreen(float(mx), float(my)));
}

// The engine's screen and the viewport from the window's size (or the device profile),
// and the letterboxed screen's target texture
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
    engine.screen.safeArea = platform::SafeArea(engine.screen.width, engine.screen.height, ww, wh);
    viewport_ = Viewport::Direct(output, window);
  }
  if (!viewport_.direct() && !s_.target) {
    s_.target = SDL_CreateTexture(s_.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  engine.screen.width, engine.screen.height);
    if (s_.target) SDL_SetTextureScaleMode(s_.target, SDL_ScaleModeLinear);
  }
}

}  // namespace tv
