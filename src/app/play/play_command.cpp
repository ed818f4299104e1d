// `tovalen play`: the game in a window on the SDL back end.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.hpp"
#include "app/play/line_frames.hpp"
#include "app/play/play_options.hpp"
#include "app/play/story_watch.hpp"
#include "app/play/web_page.hpp"
#include "app/session/game_session.hpp"
#include "app/session/scene_check.hpp"
#include "app/session/story_place.hpp"
#include "engine/backend/sdl/window/sdl_game.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {

// The callbacks share one PlayRun: the load callback fills its services and watcher, and afterTick
// uses them on later ticks. Both hold the shared_ptr, so it lives as long as either of them.
int PlayCommand(const Args& args) {
  PlayRequest request;
  if (std::optional<int> status = ReadPlayOptions(args, &request, stdout, stderr)) return *status;
  GameOptions& options = request.options;
  tv::SdlOptions& sdl = request.sdl;
  const std::optional<std::string>& startNode = request.startNode;
  const std::optional<int>& startLine = request.startLine;
  const bool watch = request.watch;
  const std::string& scriptFile = request.scriptFile;
  if (startNode) {
    // An author's look at one line: straight to the game screen
    for (const char* off : {"forcePrivacyConsentRequired", "requirePrivacyConsent", "playIntroOnLaunch"}) {
      options.storySettings.emplace_back(off, false);
    }
    // Set after the options were read, so --node overrides an --ads choice.
    options.adsMode = "none";
  }

  // What the game loop's callbacks use belongs to the loop (in the browser it outlives
  // this function)
  struct PlayRun {
    GameServices services;
    std::unique_ptr<StoryWatcher> watcher;
    std::unique_ptr<LineFrames> lineFrames;
    int framesRun = 0;
  };
  auto run = std::make_shared<PlayRun>();
  if (request.reportLineFrames) run->lineFrames = std::make_unique<LineFrames>();
  if (watch || startNode || request.reportLineFrames) {
    // A loop that slept longer while idle would call afterTick late and so delay the look at the
    // files. Measuring line frames alone leaves the sleep as it was.
    if (watch || startNode) sdl.idleMaxSleep = StoryWatcher::PollSeconds;
    sdl.afterTick = [run, startNode, startLine](tv::Engine& engine) {
      // The first tick ran the start-up; then the game screen shows the asked-for line
      if (++run->framesRun == 1 && startNode && run->services.story) {
        StoryPlace shown = OpenStoryAt(*run->services.story, StoryPlace{*startNode, startLine.value_or(1) - 1});
        // The missing node must be tested first, because the shown node differs from the asked-for
        // one in that case too and the next branch would give the wrong reason. Lines are compared
        // only once the node is known to match.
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
      // Runs after the jump above, so a reload that starts in this same tick notes the asked-for
      // line as the place to return to.
      if (run->watcher) run->watcher->AfterTick(engine.clock.realTimeSinceStartup());
      if (run->lineFrames && run->services.story) run->lineFrames->AfterTick(*run->services.story);
    };
  }
  // options and scriptFile are captured as copies although they are references here, because
  // request ends with this function while the callback may not.
  int status = tv::RunSdlGame(sdl, [run, options, watch, scriptFile](tv::Engine& engine) {
    GameServices& services = run->services;
    std::string error;
    // Ads are prepared before the game loads, and the first failure skips the rest. The error text
    // comes from whichever step failed.
    if (!PrepareAds(services, options, &error) || !LoadGame(engine, services, options, &error)) {
      std::fprintf(stderr, "tovalen play: %s\n", error.c_str());
      return false;
    }
    for (const std::string& problem : ScreensShowingNothing(*services.story)) {
      std::fprintf(stderr, "tovalen play: warning: %s\n", problem.c_str());
    }
    PrepareFirstScreen(services);
    if (watch) {
      // Made only after LoadGame, since its constructor looks up the script and the resources
      // folder through the loaded services.
      run->watcher = std::make_unique<StoryWatcher>(engine, services, options, scriptFile);
      std::fprintf(stderr, "tovalen play: watching %s, the scene and resources\n", run->watcher->scriptFile().c_str());
    }
    PublishToPage(engine, services);
    return true;
  });
  if (run->lineFrames) run->lineFrames->Print(stderr);
  return status;
}

}  // namespace tovalen::app
