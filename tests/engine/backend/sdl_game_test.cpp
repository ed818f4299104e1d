/*
 * Runs RunSdlGame from start to finish with small scenes and checks its return code, its
 * screenshots and the values the engine shows to the game. Each test passes options and a build
 * callback; the callback fills the engine and copies out what the test compares after the run. The
 * options' frame or time limits end most of these loops, and one game quits by itself. Code 0 is a
 * normal end, 1 means no window could be made, and 2 a refused device or a failed build, so
 * several tests skip on 1.
 */
#include "engine/backend/sdl/window/sdl_game.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/backend/sdl/window/video_thread.hpp"
#include "engine/config.hpp"
#include "engine/core/engine.hpp"
#include "support/ui_test_scene.hpp"

namespace tv {
namespace {

using S = testing::UiTestScene;

// The window path runs wherever SDL can make a window: under the dummy video driver
// (as CTest sets it) it draws into an off-screen window surface
class SdlGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only fills a gap: a real display or a driver chosen by the caller stays in use.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = std::filesystem::temp_directory_path() / ("tovalen-sdl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

// The coordinates must lie inside the surface, with y counted from the top. RGBA32 fixes the byte
// order as red, green, blue, alpha on any machine, and rows are stepped by pitch because they may
// be padded.
Color PixelOf(SDL_Surface* s, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
  Color c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  SDL_FreeSurface(rgba);
  return c;
}

// Allows about 7 steps of 255 in each colour channel and ignores alpha.
bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
}

TEST_F(SdlGame, DrawsTheSceneInAWindowAndWritesAScreenshot) {
  SdlOptions options;
  options.width = 1920;
  options.height = 1080;
  options.quitAfterFrames = 3;
  options.screenshotPath = (dir / "window.png").string();
  // A path given here lies outside the test's folder if the caller wishes, so the picture can
  // outlive TearDown.
  if (const char* keep = std::getenv("TOVALEN_WINDOW_SHOT")) options.screenshotPath = keep;
  options.mute = true;
  Screen seen;
  int rc = RunSdlGame(options, [&](Engine& engine) {
    EXPECT_NE(engine.fonts, nullptr);
    EXPECT_NE(engine.mixer, nullptr);
    testing::BuildUiTestScene(engine);
    seen = engine.screen;
    return true;
  });
  if (rc == 1) GTEST_SKIP() << "no window can be made here";
  ASSERT_EQ(rc, 0);
  SDL_Surface* shot = IMG_Load(options.screenshotPath.c_str());
  ASSERT_NE(shot, nullptr);
  // Compared with the size the engine reported, not the one asked for, as the window may come out
  // different.
  ASSERT_EQ(shot->w, seen.width);
  ASSERT_EQ(shot->h, seen.height);
  // The scene's positions are used as pixels without scaling, which fits only this size.
  if (shot->w == 1920 && shot->h == 1080) {
    // Scene y counts up from the bottom and surface rows count down from the top: a y of 100 is
    // row 1080 - 1 - 100 = 979.
    int row = 1080 - 1 - static_cast<int>(S::BarY + S::BarH / 2);
    EXPECT_TRUE(Near(PixelOf(shot, static_cast<int>(S::BarX + 10), row), S::BarColor));
    EXPECT_TRUE(Near(PixelOf(shot, static_cast<int>(S::BarX + S::BarW - 10), row), S::BarBack));
  }
  SDL_FreeSurface(shot);
}

TEST_F(SdlGame, DeviceProfileSetsScreenSafeAreaAndPhoneFlags) {
  SdlOptions options;
  options.device = "phone-notch";
  // Differs from the profile's 2400 by 1080 on purpose, so the checks below show that the profile,
  // not the window, sets the screen.
  options.width = 1200;
  options.height = 800;
  options.quitAfterFrames = 2;
  options.screenshotPath = (dir / "phone.png").string();
  options.mute = true;
  Screen screen;
  Device device;
  int rc = RunSdlGame(options, [&](Engine& engine) {
    testing::BuildUiTestScene(engine);
    screen = engine.screen;
    device = engine.device;
    return true;
  });
  if (rc == 1) GTEST_SKIP() << "no window can be made here";
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(screen.width, 2400);
  EXPECT_EQ(screen.height, 1080);
  EXPECT_EQ(screen.safeArea.x, 110);
  EXPECT_TRUE(device.isMobile);
  // The screenshot is the simulated screen, not the letterboxed window
  SDL_Surface* shot = IMG_Load(options.screenshotPath.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 2400);
  EXPECT_EQ(shot->h, 1080);
  SDL_FreeSurface(shot);
}

// Sleeps through one frame's Update, as a stalled or suspended app does
struct StallSeen {
  double realBefore = 0, realAfter = 0, gameBefore = 0, gameAfter = 0;
};
// Writes into the caller's struct, which must outlive the run, so the readings can be checked once
// RunSdlGame has returned.
struct StallOnce : Component {
  explicit StallOnce(StallSeen* seen) : seen(seen) {}
  StallSeen* seen;
  int frame = 0;
  void Update() override {
    ++frame;
    // The clocks are read before the delay and again in the next frame, the first whose step can
    // include the stall. The run's limit of four frames leaves room for both.
    if (frame == 2) {
      seen->realBefore = engine().clock.realTimeSinceStartup();
      seen->gameBefore = engine().clock.time();
      SDL_Delay(1200);
    } else if (frame == 3) {
      seen->realAfter = engine().clock.realTimeSinceStartup();
      seen->gameAfter = engine().clock.time();
    }
  }
};

TEST_F(SdlGame, RealTimeCountsWallSecondsAcrossAStalledFrame) {
  SdlOptions options;
  options.width = 320;
  options.height = 180;
  options.quitAfterFrames = 4;
  options.mute = true;
  StallSeen seen;
  int rc = RunSdlGame(options, [&](Engine& engine) {
    engine.CreateElement("Stall", nullptr, engine.CreateScene("Main"))->AddComponent<StallOnce>(&seen);
    return true;
  });
  if (rc == 1) GTEST_SKIP() << "no window can be made here";
  ASSERT_EQ(rc, 0);
  // Real time saw the whole stall; game time only the clamped frame step
  EXPECT_GE(seen.realAfter - seen.realBefore, 1.19);
  // The 1.2 s stall may move game time by one capped step at most; the small addition absorbs
  // floating-point error.
  EXPECT_LE(seen.gameAfter - seen.gameBefore, config::MaxFrameDelta + 1e-6);
}

// The game builds on a thread of its own while the window opens: what it reaches of SDL's
// video through this back end stops the program at once, naming the entry point
TEST_F(SdlGame, ABuildThatReachesSdlsVideoStopsNamingTheEntryPoint) {
  // This style starts the test program afresh for the child instead of only forking, which matters
  // when the process may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SdlOptions options;
  options.quitAfterFrames = 1;
  options.mute = true;
  EXPECT_DEATH(RunSdlGame(options,
                          [](Engine&) {
                            CheckSdlVideoThread("UiRenderer::Render");
                            return true;
                          }),
               "UiRenderer::Render reaches SDL's video off the thread that started it");
}

TEST_F(SdlGame, BadDeviceAndFailedBuildAreErrors) {
  SdlOptions options;
  options.device = "nokia-3310";
  // There is no skip on 1 here: an unknown device must give 2 even where no window can be made.
  EXPECT_EQ(RunSdlGame(options, [](Engine&) { return true; }), 2);
  options.device.clear();
  options.mute = true;
  int rc = RunSdlGame(options, [](Engine&) { return false; });
  if (rc == 1) GTEST_SKIP() << "no window can be made here";
  EXPECT_EQ(rc, 2);
}

TEST_F(SdlGame, WithoutADisplayNamesTheHeadlessAlternative) {
  // Copied into a string because the setenv below may invalidate the pointer getenv returned.
  std::string previous = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  int frames = 0;
  // Counts updates rather than builds, because the build may run even though no window opens.
  struct Counter : Component {
    explicit Counter(int* frames) : frames(frames) {}
    int* frames;
    void Update() override { ++*frames; }
  };
  ::testing::internal::CaptureStderr();
  // (on desktops the game may have loaded beside the window that never opened)
  int rc = RunSdlGame(SdlOptions{}, [&](Engine& engine) {
    engine.CreateElement("Count", nullptr, engine.CreateScene("Main"))->AddComponent<Counter>(&frames);
    return true;
  });
  std::string err = ::testing::internal::GetCapturedStderr();
  // Put back because later tests in this process read the same variable; an empty value is
  // restored as unset.
  previous.empty() ? unsetenv("SDL_VIDEODRIVER") : setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(frames, 0);
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("tovalen run"), std::string::npos) << err;
}

TEST_F(SdlGame, GameQuitEndsTheLoop) {
  SdlOptions options;
  options.mute = true;
  options.quitAfterSeconds = 30;  // a safety net; the game quits first
  struct Quitter : Component {
    int frames = 0;
    void Update() override {
      // Equality makes the request once, even if further frames run before the loop ends.
      if (++frames == 5) engine().RequestQuit();
    }
  };
  int rc = RunSdlGame(options, [&](Engine& engine) {
    Scene* scene = engine.CreateScene("Q");
    engine.CreateElement("Q", nullptr, scene)->AddComponent<Quitter>();
    return true;
  });
  if (rc == 1) GTEST_SKIP() << "no window can be made here";
  EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace tv
