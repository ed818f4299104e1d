// ParseScript throughput on generated story scripts of 1, 2, 4, 8 and 16 MB.
//
//   build/<dir>/bench/parse_bench
//
// Reports bytes per second for each size and fits the time against the text size
// (Complexity oN): a linear parser shows the same MB/s at every size and a fitted
// coefficient with a small RMS, so twice the text takes about twice the time.
// BM_MemchrScan is the floor: a memchr scan of the same text. BM_LoadScript is the game's way in: the resource loader reads the file (UTF-8 checked)
// and the text is parsed where it lies. BM_ParseShortLines parses 10^6 lines of the form
// "林：你好" and reports the parsed story's size per byte of script ("storyPerInputByte").
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/assets/resource_loader.hpp"
#include "engine/platform/log.hpp"
#include "game/story/script_parser.hpp"

namespace {

// A script in the shape of a real one: nodes of narration and dialogue with stage
// commands, bracketed portraits, comments and a choice point per node
std::string MakeScript(std::size_t targetBytes) {
  std::string s;
  s.reserve(targetBytes + 4096);
  int node = 0;
  while (s.size() < targetBytes) {
    std::string id = "chapter_" + std::to_string(node);
    s += "#NODE " + id + " | 第" + std::to_string(node) + "章 | NEXT chapter_" + std::to_string(node + 1) + "\r\n";
    s += "// 场景：咖啡馆，傍晚\n";
    s += "@BG 咖啡馆_傍晚\n@BGM daily_loop\n@AMB rain\n";
    for (int i = 0; i < 24; ++i) {
      switch (i % 4) {
        case 0:
          s += "晚上八点，雨还没有停，玻璃窗上的水痕一道一道地往下淌。\n";
          break;
        case 1:
          s += "林[lin,Left,smile]：【玩家名】，你今天来得比平时早一点呢。\n";
          break;
        case 2:
          s += "@SFX door_bell\n　【玩家名】：嗯，路上没怎么堵车。\t\n";
          break;
        default:
          s += "旁白：她把杯子推到我面前，热气慢慢升起来。\n";
          break;
      }
    }
    s += "@CHOICE 留下来 -> " + id + "_stay\n@CHOICE 离开 -> " + id + "_leave\n请选择。\n\n";
    ++node;
  }
  return s;
}

void BM_ParseScript(benchmark::State& state) {
  const std::string script = MakeScript(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    tovalen::NodeMap nodes;
    tovalen::ParseScript(script, nodes);
    benchmark::DoNotOptimize(nodes.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
  state.SetComplexityN(static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_ParseScript)
    ->RangeMultiplier(2)
    ->Range(1 << 20, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The floor: one memchr pass over the same text, counting its line feeds
void BM_MemchrScan(benchmark::State& state) {
  const std::string script = MakeScript(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::size_t lines = 0;
    for (const char* p = script.data(); (p = static_cast<const char*>(
                                             std::memchr(p, '\n', script.data() + script.size() - p))) != nullptr;
         ++p) {
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_MemchrScan)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_LoadScript(benchmark::State& state) {
  namespace fs = std::filesystem;
  const std::string script = MakeScript(static_cast<std::size_t>(state.range(0)));
  const fs::path dir = fs::temp_directory_path() / ("tovalen-parse-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "story.txt", std::ios::binary) << script;
  tv::Log log;
  tv::ResourceLoader loader(&log);
  loader.SetResourcesRoot(dir);
  for (auto _ : state) {
    tovalen::NodeMap nodes;
    std::shared_ptr<tv::TextAsset> asset = loader.LoadText("story");
    tovalen::ParseScript(asset->text, nodes);
    benchmark::DoNotOptimize(nodes.size());
  }
  fs::remove_all(dir);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_LoadScript)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_ParseShortLines(benchmark::State& state) {
  std::string script = "#NODE a\n";
  for (int i = 0; i < 1000000; ++i) script += "林：你好\n";
  std::size_t storyBytes = 0;
  for (auto _ : state) {
    tovalen::NodeMap nodes;
    tovalen::ParseScript(script, nodes);
    storyBytes = 0;
    for (const auto& entry : nodes) storyBytes += sizeof(tovalen::VNNode) + entry.value().lines.MemoryBytes();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
  state.counters["storyPerInputByte"] = static_cast<double>(storyBytes) / static_cast<double>(script.size());
}
BENCHMARK(BM_ParseShortLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
