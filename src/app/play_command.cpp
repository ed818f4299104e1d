// `tovalen play`: the game in a window on the SDL back end.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.hpp"
#include "app/game_session.hpp"
#include "app/line_frames.hpp"
#include "app/play_script.hpp"
#include "app/scene_check.hpp"
#include "app/story_analysis.hpp"
#include "app/story_place.hpp"
#include "app/story_watch.hpp"
#include "app/web_page.hpp"
#include "engine/backend/sdl/device_profiles.hpp"
#include "engine/backend/sdl/sdl_game.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {

namespace {

// This is a printf format, not plain text: its one `%s` receives the device names, and a literal
// percent sign added here would have to be doubled.
constexpr const char* PlayUsage =
    "usage: tovalen [play] [options]\n"
    "  --game DIR         game folder (default: the bundled demo)\n"
    "  --scene FILE       scene description (default: DIR/scene/default.scene.json)\n"
    "  --script FILE      the story script to play instead of the game's own\n"
    "  --node ID          start a new game at this node (no privacy panel, intro or ads)\n"
    "  --line N           with --node: at the node's N-th line (1 = its first)\n"
    "  --watch            reload the story, the scene and resources when they change on disk\n"
    "  --prefs FILE       preference store (default: under the user's data folder)\n"
    "  --size WxH         window size (default 1280x720)\n"
    "  --fullscreen       full screen\n"
    "  --device NAME      simulate a phone's resolution and safe area: %s\n"
    "  --preview          authoring preview (the game reports it runs in the editor)\n"
    "  --ads MODE         scene (default: the simulated SDK where the scene asks for it), simulated, none\n"
    "  --mute             no sound device\n"
    "  --frames N         quit after N frames (with --screenshot: save the last one)\n"
    "  --screenshot FILE  PNG of the last frame drawn\n"
    "  --quit-after S     quit after S seconds\n"
    "  --report-first-frame  print the time from start to the first presented frame\n"
    "  --report-line-frames  print the main thread's time of the frames that show a new line\n";

// Splits at the first lower-case `x` and takes sides from 64 to 16384. The outputs are set only
// after both numbers pass, so a refused size leaves the defaults alone.
bool ParseSize(const std::string& text, int* w, int* h) {
  std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!ParseInt(text.substr(0, x), &a) || !ParseInt(text.substr(x + 1), &b)) return false;
  if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
  *w = static_cast<int>(a);
  *h = static_cast<int>(b);
  return true;
}

}  // namespace

// Runs in three stages: the options are collected, then those that depend on each other are
// settled, then the window loop runs with two callbacks, one that loads the game and one called
// after each tick. Bad arguments return 2 before a window exists; otherwise the loop's own status
// is returned.
int PlayCommand(const Args& args) {
  std::optional<std::string> startNode;
  std::optional<int> startLine;
  bool watch = false;
  bool reportLineFrames = false;
  std::string scriptFile;
  GameOptions options;
  options.gameDir = DefaultGameDir();
  options.inMemoryPrefs = false;
  options.adsMode = "scene";
  options.windowed = true;
  tv::SdlOptions sdl;
  auto usage = [](FILE* to) { std::fprintf(to, PlayUsage, tv::DeviceProfileNames().c_str()); };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves `i` past it, so the loop does not read it as an option.
    // `a` stays bound to the option itself, which the message needs. What follows is taken as it
    // is: `--game --mute` names a folder "--mute". The nested lambda cannot return from
    // PlayCommand, so a missing value exits the process with 2.
    auto value = [&](const char* what) -> const std::string& {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "tovalen play: %s needs %s\n", a.c_str(), what);
        std::exit(2);
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      usage(stdout);
      return 0;
    } else if (a == "--game") {
      options.gameDir = value("a folder");
    } else if (a == "--scene") {
      options.sceneFile = value("a file");
    } else if (a == "--node") {
      startNode = value("a node id");
    } else if (a == "--line") {
      long long n = 0;
      // The upper bound keeps the cast to int below in range.
      if (!ParseInt(value("a number"), &n) || n < 1 || n > 1000000) {
        std::fprintf(stderr, "tovalen play: --line expects a line number >= 1\n");
        return 2;
      }
      startLine = static_cast<int>(n);
    } else if (a == "--watch") {
      watch = true;
    } else if (a == "--script") {
      std::string error;
      const std::string& file = value("a file");
      scriptFile = file;
      // Read during option parsing, so an unreadable script ends the command before a window
      // opens. The path is kept as well, because the watcher needs the file and not just its text.
      options.scriptText = ReadScriptFile(file, &error);
      if (!options.scriptText) {
        std::fprintf(stderr, "tovalen play: %s\n", error.c_str());
        return 2;
      }
    } else if (a == "--prefs") {
      options.prefsFile = value("a file");
    } else if (a == "--size") {
      if (!ParseSize(value("WxH"), &sdl.width, &sdl.height)) {
        std::fprintf(stderr, "tovalen play: --size expects WxH, for example 1280x720\n");
        return 2;
      }
    } else if (a == "--fullscreen") {
      sdl.fullscreen = true;
    } else if (a == "--device") {
      sdl.device = value("a profile name");
      if (!tv::FindDeviceProfile(sdl.device)) {
        std::fprintf(stderr, "tovalen play: unknown device \"%s\" (known: %s)\n", sdl.device.c_str(),
                     tv::DeviceProfileNames().c_str());
        return 2;
      }
    } else if (a == "--preview") {
      sdl.preview = true;
    } else if (a == "--ads") {
      options.adsMode = value("scene|simulated|none");
      if (options.adsMode != "scene" && options.adsMode != "simulated" && options.adsMode != "none") {
        std::fprintf(stderr, "tovalen play: --ads expects scene, simulated or none\n");
        return 2;
      }
    } else if (a == "--mute") {
      sdl.mute = true;
    } else if (a == "--frames") {
      long long n = 0;
      if (!ParseInt(value("a number"), &n) || n < 1) {
        std::fprintf(stderr, "tovalen play: --frames expects a number >= 1\n");
        return 2;
      }
      sdl.quitAfterFrames = static_cast<int>(n);
    } else if (a == "--quit-after") {
      double seconds = 0;
      if (!ParseNumber(value("seconds"), &seconds) || seconds <= 0) {
        std::fprintf(stderr, "tovalen play: --quit-after expects seconds > 0\n");
        return 2;
      }
      sdl.quitAfterSeconds = seconds;
    } else if (a == "--report-first-frame") {
      sdl.reportFirstFrame = true;
    } else if (a == "--report-line-frames") {
      reportLineFrames = true;
    } else if (a == "--screenshot") {
      sdl.screenshotPath = value("a file");
    } else {
      std::fprintf(stderr, "tovalen play: unknown option \"%s\"\n", a.c_str());
      usage(stderr);
      return 2;
    }
  }
  // The back end and the game each have their own preview flag; they are set from one option so
  // that they agree.
  options.preview = sdl.preview;
  // Tested after the loop so that `--line` may come before `--node`.
  if (startLine && !startNode) {
    std::fprintf(stderr, "tovalen play: --line needs --node\n");
    return 2;
  }
  if (startNode) {
    // An author's look at one line: straight to the game screen
    for (const char* off : {"forcePrivacyConsentRequired", "requirePrivacyConsent", "playIntroOnLaunch"}) {
      // Turns these story settings off, so that the privacy panel and the intro do not stand in
      // front of the asked-for line.
      options.storySettings.emplace_back(off, false);
    }
    // Set after the loop, so it wins over an `--ads` given anywhere on the command line.
    options.adsMode = "none";
  }

  // What the game loop's callbacks use belongs to the loop (in the browser it outlives
  // this function)
  struct PlayRun {
    // Declared before the watcher, which is built on it: members are destroyed in reverse order,
    // so the watcher goes first.
    GameServices services;
    // Stays null until the game has loaded, and for good without `--watch`; the tick callback
    // tests it each time.
    std::unique_ptr<StoryWatcher> watcher;
    std::unique_ptr<LineFrames> lineFrames;
    int framesRun = 0;
  };
  // Both callbacks hold a copy of this pointer, so the state lives as long as the last of them.
  auto run = std::make_shared<PlayRun>();
  if (reportLineFrames) run->lineFrames = std::make_unique<LineFrames>();
  if (watch || startNode || reportLineFrames) {
    // The watcher is called from the tick callback, so a longer idle sleep would delay its look at
    // the files. `--report-line-frames` alone leaves the sleep as it is, so that the measured run
    // keeps its usual pace.
    if (watch || startNode) sdl.idleMaxSleep = StoryWatcher::PollSeconds;
    sdl.afterTick = [run, startNode, startLine](tv::Engine& engine) {
      // The first tick ran the start-up; then the game screen shows the asked-for line
      if (++run->framesRun == 1 && startNode && run->services.story) {
        StoryPlace shown = OpenStoryAt(*run->services.story, StoryPlace{*startNode, startLine.value_or(1) - 1});
        // The order of these tests matters. A missing node also makes the shown node differ from
        // the asked one, so it has to be ruled out before the difference can be put down to
        // routing; the line is compared last, once the node is known to be right.
        if (!run->services.story->nodes.Contains(*startNode)) {
          std::fprintf(stderr, "tovalen play: the story has no node \"%s\" (`tovalen parse` lists them); showing node \"%s\", line %d instead\n",
                       startNode->c_str(), shown.nodeId.c_str(), shown.line + 1);
        } else if (shown.nodeId != *startNode) {
          std::fprintf(stderr, "tovalen play: node \"%s\" routes on before its first line, as the game does; showing node \"%s\", line %d\n",
                       startNode->c_str(), shown.nodeId.c_str(), shown.line + 1);
        } else if (shown.line != startLine.value_or(1) - 1) {
          std::fprintf(stderr, "tovalen play: node \"%s\" has no line %d; showing line %d instead\n", shown.nodeId.c_str(),
                       startLine.value_or(1), shown.line + 1);
        }
      }
      if (run->watcher) run->watcher->AfterTick(engine.clock.realTimeSinceStartup());
      if (run->lineFrames && run->services.story) run->lineFrames->AfterTick(*run->services.story);
    };
  }
  // The start-up callback; returning false reports that the game could not be started. `options`
  // and `scriptFile` are captured by value because the callback must not depend on this function's
  // locals.
  int status = tv::RunSdlGame(sdl, [run, options, watch, scriptFile](tv::Engine& engine) {
    GameServices& services = run->services;
    std::string error;
    // Ads are prepared first, and a failure there skips loading. The code below uses
    // `services.story` without a test, so it has to stay after a successful LoadGame.
    if (!PrepareAds(services, options, &error) || !LoadGame(engine, services, options, &error)) {
      std::fprintf(stderr, "tovalen play: %s\n", error.c_str());
      return false;
    }
    // A screen that shows nothing is worth a warning but does not stop the game.
    for (const std::string& problem : ScreensShowingNothing(*services.story)) {
      std::fprintf(stderr, "tovalen play: warning: %s\n", problem.c_str());
    }
    PrepareFirstScreen(services);
    if (watch) {
      // Made only now because it takes the engine and the services as LoadGame has filled them. It
      // gets the path from `--script`, empty if none was given, and is then asked which file it
      // watches.
      run->watcher = std::make_unique<StoryWatcher>(engine, services, options, scriptFile);
      std::fprintf(stderr, "tovalen play: watching %s, the scene and resources\n", run->watcher->scriptFile().c_str());
    }
    PublishToPage(engine, services);
    return true;
  });
  // Printed once the loop has returned, when the frames it measured are complete.
  if (run->lineFrames) run->lineFrames->Print(stderr);
  return status;
}

}  // namespace tovalen::app
