// `tovalen map SCRIPT -o FILE.svg|FILE.png|FILE.dot [--game DIR]`
#include <cstdio>

#include "app/author/story_map.hpp"
#include "app/commands.hpp"
#include "app/session/game_session.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {

namespace {

constexpr const char* MapUsage = "usage: tovalen map SCRIPT -o FILE.svg|FILE.png|FILE.dot [--game DIR]\n";

}  // namespace

// Returns 0 after drawing the map or printing help, and 2 for wrong arguments or any failure
// reported below.
int MapCommand(const Args& args) {
  std::string script, output, gameDir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--game") {
      // The next argument is taken as the value even if it starts with a dash, and a repeated
      // option overwrites the earlier value.
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "tovalen map: %s expects a value\n%s", a.c_str(), MapUsage);
        return 2;
      }
      (a == "-o" ? output : gameDir) = args[++i];
    } else if (a == "-h" || a == "--help") {
      std::fputs(MapUsage, stdout);
      return 0;
    } else if (a.starts_with("-") || !script.empty()) {
      // Reached by an unknown option and also by a second script path.
      std::fprintf(stderr, "tovalen map: unexpected argument \"%s\"\n%s", a.c_str(), MapUsage);
      return 2;
    } else {
      script = a;
    }
  }
  if (script.empty() || output.empty()) {
    std::fputs(MapUsage, stderr);
    return 2;
  }
  std::string error;
  std::optional<std::string> text = ReadScriptFile(script, &error);
  if (!text) {
    std::fprintf(stderr, "tovalen map: %s\n", error.c_str());
    return 2;
  }

  // These defaults hold without --game; a loaded game replaces both.
  std::string startNodeId = DefaultStartNodeId;
  std::vector<AdMark> ads = AdMarksOf(nullptr);
  if (!gameDir.empty()) {
    GameOptions options;
    options.gameDir = gameDir;
    // The session gets the text already read, so the game is loaded with the same script that is
    // analysed below.
    options.scriptText = *text;
    options.adsMode = "none";
    GameSession session;
    session.engine.log.echoToStderr = false;
    if (!session.Load(options, &error)) {
      std::fprintf(stderr, "tovalen map: %s\n", error.c_str());
      return 2;
    }
    startNodeId = session.story->startNodeId;
    // The placements lint checks are the ones drawn: none while advertising is off
    ads = AdvertisingOn(session) ? AdMarksOf(session.ads) : std::vector<AdMark>{};
  }
  // Has to follow the game's loading, since the scene may name another start node.
  StoryAnalysis analysis = AnalyzeScript(*text, startNodeId);
  if (!RenderStoryMap(StoryMapDot(analysis, ads), output, &error)) {
    std::fprintf(stderr, "tovalen map: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

}  // namespace tovalen::app
