// The edit-and-see loop on the demo: from the moment the story script is written to the
// frame that draws the changed line, with the game paced like `tovalen play --watch`
// (60 frames a second, the watcher looking at the files after every tick at most every
// StoryWatcher::PollSeconds). A copy of the demo game is used; each iteration rewrites
// the text of the line on screen and waits for the frame that shows it.
//
//   build/<dir>/bench/watch_reload_bench
//
// The counters p50_ms and max_ms are the median and the slowest of the samples (the
// goal: a median within 0.5 s).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/commands.hpp"
#include "app/play/story_watch.hpp"
#include "app/session/game_session.hpp"
#include "app/session/story_place.hpp"
#include "engine/backend/headless/software_screen.hpp"
#include "engine/config.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace tovalen;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_WatchReloadToScreen(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("tovalen-watch-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(app::DefaultGameDir(), dir, fs::copy_options::recursive);
  const fs::path script = dir / "resources" / "Tovalen_AllRoutes.txt";
  const std::string original = ReadAll(script);

  app::GameOptions options;
  options.gameDir = dir.string();
  options.adsMode = "none";
  for (const char* off : {"forcePrivacyConsentRequired", "requirePrivacyConsent", "playIntroOnLaunch"}) {
    options.storySettings.emplace_back(off, false);
  }
  app::GameSession session;
  session.engine.log.echoToStderr = false;
  std::string error;
  if (!session.Load(options, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  tv::HeadlessDisplay display;
  session.loop.Frame();
  TovalenRovuvuDE& story = *session.story;
  app::ShowStoryAt(story, {"prologue", 4});
  const std::string line = story.currentNode->lines[4].text;
  app::StoryWatcher watcher(session.engine, session, options);
  const Clock::time_point start = Clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };

  std::vector<double> samples;
  int edit = 0;
  for (auto _ : state) {
    const std::string marked = line + "（第" + std::to_string(++edit) + "稿）";
    std::string text = original;
    text.replace(text.find(line), line.size(), marked);
    std::ofstream(script, std::ios::binary) << text;
    fs::last_write_time(script, fs::last_write_time(script) + std::chrono::seconds(edit));
    const Clock::time_point written = Clock::now();
    for (int frame = 0; frame < 600; ++frame) {
      const Clock::time_point frameStart = Clock::now();
      session.loop.Frame();
      watcher.AfterTick(seconds());
      // The changed line is on screen once it has started typing on the frame drawn
      bool shown = story.currentNode && story.currentLineIndex == 4 &&
                   story.currentNode->lines[4].text == marked && story.bodyText && !story.bodyText->text.empty() &&
                   marked.starts_with(story.bodyText->text.substr(0, 3));
      if (shown) {
        display.screen().Render(session.engine);
        break;
      }
      std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    }
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - written).count());
  }
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) {
    state.counters["p50_ms"] = samples[samples.size() / 2];
    state.counters["max_ms"] = samples.back();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_WatchReloadToScreen)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
