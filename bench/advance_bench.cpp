// The cost a player pays on every line: one advance (Next → ShowCurrentLine → history →
// autosave written and committed) with the preference store in a real SQLite file, and
// the parts of it: the same advance over a store in memory, the store's commit alone
// (and with the seen lines of a 50,000-line story) and building the record's stored form.
//
//   build/<dir>/bench/advance_bench [--benchmark_repetitions=5]
//   TMPDIR=/path/on/the/disk/to/measure build/<dir>/bench/advance_bench
//
// Each advance is timed on its own (wall clock: the commit waits for the disk, which
// CPU time does not see); the counters p50_us and p99_us are the median and the 99th
// percentile of those samples, so one slow fsync shows in p99 and not only in the mean.
// The share of the commit is BM_StoreCommit over BM_AdvanceFileStore; the in-memory
// advance is the rest of the work of a line. The *WriterThread / *OnWriterThread runs
// time what is left on the main thread when the store commits on its writer thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resource_loader.hpp"
#include "engine/config.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "game/records/save_record.hpp"
#include "game/records/seen_lines.hpp"
#include "game/story/story_component.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Two nodes that lead into each other, so advancing never reaches an end
std::string MakeScript() {
  std::string s;
  for (const char* id : {"a", "b"}) {
    s += std::string("#NODE ") + id + " | 章 | NEXT " + (id[0] == 'a' ? "b" : "a") + "\n";
    for (int i = 0; i < 200; ++i) {
      if (i % 2 == 0) {
        s += "林：【玩家名】，今天的咖啡店里人不多，窗外的雨下了一整天。第" + std::to_string(i) + "句\n";
      } else {
        s += "晚上八点，雨还没有停，玻璃窗上的水痕一道一道地往下淌。\n";
      }
    }
  }
  return s;
}

// A fresh folder under TMPDIR (or /tmp), removed with the rig
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovalen-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The game screen's labels and the story component on a headless engine, the way a
// scene gives them; the typewriter is off so every Next shows a new line
struct AdvanceRig {
  explicit AdvanceRig(bool fileStore) : resources(&engine.log) {
    engine.log.echoToStderr = false;
    engine.resources = &resources;
    prefs = fileStore && !dir.path().empty()
                ? tv::PrefStore::Open((dir.path() / "prefs.sqlite3").string(), &engine.log)
                : tv::PrefStore::OpenInMemory(&engine.log);
    engine.prefs = prefs.get();

    tv::Scene* scene = engine.CreateScene("Main");
    tv::Element* canvasElement = engine.CreateElement("Canvas", nullptr, scene);
    auto* canvas = canvasElement->AddComponent<tv::Canvas>();
    tv::Element* gameRoot = engine.CreateElement("GameRoot", canvasElement);
    auto* nameText = engine.CreateElement("NameText", gameRoot)->AddComponent<tv::Text>();
    auto* bodyText = engine.CreateElement("DialogueText", gameRoot)->AddComponent<tv::Text>();

    engine.BeginSceneLoad();
    story = engine.CreateElement("Story", nullptr, scene)->AddComponent<tovalen::TovalenRovuvuDE>();
    story->scriptAsset = std::make_shared<tv::TextAsset>(tv::TextAsset{"script", MakeScript()});
    story->playIntroOnLaunch = false;
    story->forcePrivacyConsentRequired = false;
    story->requirePrivacyConsent = false;
    story->enableTapTapInterstitialAds = false;
    story->useTypewriter = false;
    story->playerName = "阿青";
    story->canvas = canvas;
    story->gameRoot = gameRoot;
    story->nameText = nameText;
    story->bodyText = bodyText;
    engine.EndSceneLoad();
    engine.Step(tv::config::FrameStep);
    story->inMenu = false;
    story->StartNode("a");
  }
  ~AdvanceRig() { engine.prefs = nullptr; }

  TempDir dir;
  tv::Engine engine;
  tv::ResourceLoader resources;
  std::unique_ptr<tv::PrefStore> prefs;
  tovalen::TovalenRovuvuDE* story = nullptr;
};

// Median and 99th percentile of the samples, in microseconds
void ReportPercentiles(benchmark::State& state, std::vector<double>& samplesUs) {
  if (samplesUs.empty()) return;
  std::sort(samplesUs.begin(), samplesUs.end());
  auto at = [&](double q) {
    auto i = static_cast<std::size_t>(q * static_cast<double>(samplesUs.size() - 1) + 0.5);
    return samplesUs[std::min(i, samplesUs.size() - 1)];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
}

template <class F>
void TimeEach(benchmark::State& state, F&& step) {
  std::vector<double> samples;
  samples.reserve(4096);
  for (auto _ : state) {
    auto t0 = Clock::now();
    step();
    auto t1 = Clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  ReportPercentiles(state, samples);
}

// writer: the store commits on its writer thread, as the game's does where there are
// threads; what is timed is then the main thread's part (the commits run meanwhile)
void RunAdvance(benchmark::State& state, bool fileStore, bool writer = false) {
  AdvanceRig rig(fileStore);
  if (fileStore && !rig.prefs->persistent()) {
    state.SkipWithError("no file-backed store could be opened");
    return;
  }
  if (writer) rig.prefs->StartWriter();
  TimeEach(state, [&] { rig.story->Next(); });
  rig.prefs->Flush();
  state.counters["history"] = static_cast<double>(rig.story->history.size());
}

void BM_AdvanceFileStore(benchmark::State& state) { RunAdvance(state, true); }
void BM_AdvanceFileStoreWriterThread(benchmark::State& state) { RunAdvance(state, true, true); }
void BM_AdvanceMemoryStore(benchmark::State& state) { RunAdvance(state, false); }

// What the autosave hands to the store on each line: one changed text and a commit, in
// place or handed to the writer thread
void RunCommit(benchmark::State& state, bool writer) {
  TempDir dir;
  auto prefs = tv::PrefStore::Open((dir.path() / "prefs.sqlite3").string(), nullptr);
  if (!prefs->persistent()) {
    state.SkipWithError("no file-backed store could be opened");
    return;
  }
  if (writer) prefs->StartWriter();
  tovalen::VNSave save{"chapter_12", 0, "阿青", "咖啡馆_傍晚", "daily_loop", "rain"};
  std::string key(tovalen::TovalenRovuvuDE::AutoSaveKey);
  std::size_t bytes = 0;
  TimeEach(state, [&] {
    ++save.lineIndex;
    std::string record = tovalen::WriteSaveRecord(save);
    bytes = record.size() + key.size();
    prefs->SetString(key, record);
    prefs->Save();
  });
  prefs->Flush();
  state.counters["bytes_per_commit"] = static_cast<double>(bytes);
}

void BM_StoreCommit(benchmark::State& state) { RunCommit(state, false); }
void BM_StoreCommitOnWriterThread(benchmark::State& state) { RunCommit(state, true); }

// The same commit with skipSeenOnly on in a story of 50,000 lines, all seen before: each
// line also marks one more line seen, which rewrites only that line's bucket. The
// counter bytes_per_commit is what the commit hands to the store (autosave + bucket)
void BM_StoreCommitWithSeenLines(benchmark::State& state) {
  TempDir dir;
  auto prefs = tv::PrefStore::Open((dir.path() / "prefs.sqlite3").string(), nullptr);
  if (!prefs->persistent()) {
    state.SkipWithError("no file-backed store could be opened");
    return;
  }
  constexpr int StoryLines = 50000;
  auto lineOf = [](int i) {
    tovalen::VNLine line;
    line.speakerName = "林";
    line.text = "晚上八点，雨还没有停，玻璃窗上的水痕一道一道地往下淌。第" + std::to_string(i) + "句";
    return line;
  };
  tovalen::SeenLines seen;
  seen.Load(*prefs);
  for (int i = 0; i < StoryLines; ++i) seen.Add(tovalen::SeenLines::KeyOf("chapter_12", lineOf(i)), prefs.get());
  prefs->Save();

  tovalen::VNSave save{"chapter_12", 0, "阿青", "咖啡馆_傍晚", "daily_loop", "rain"};
  std::string key(tovalen::TovalenRovuvuDE::AutoSaveKey);
  int next = StoryLines;
  double bytes = 0;
  TimeEach(state, [&] {
    ++save.lineIndex;
    std::uint64_t lineKey = tovalen::SeenLines::KeyOf("chapter_12", lineOf(next++));
    seen.Add(lineKey, prefs.get());
    std::string record = tovalen::WriteSaveRecord(save);
    prefs->SetString(key, record);
    bytes += static_cast<double>(record.size() + key.size());
    std::string bucket = tovalen::SeenLines::BucketKey(static_cast<int>(lineKey >> (64 - tovalen::SeenLines::BucketBits)));
    bytes += static_cast<double>(prefs->GetString(bucket).size() + bucket.size());
    prefs->Save();
  });
  state.counters["bytes_per_commit"] = bytes / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["seen"] = static_cast<double>(seen.size());
}

void BM_WriteSaveRecord(benchmark::State& state) {
  tovalen::VNSave save{"chapter_12", 17, "阿青", "咖啡馆_傍晚", "daily_loop", "rain"};
  for (auto _ : state) benchmark::DoNotOptimize(tovalen::WriteSaveRecord(save));
}

}  // namespace

BENCHMARK(BM_AdvanceFileStore)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceFileStoreWriterThread)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceMemoryStore)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreCommit)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreCommitOnWriterThread)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreCommitWithSeenLines)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteSaveRecord)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
