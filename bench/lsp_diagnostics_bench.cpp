// A keystroke in the editor to its diagnostics: the language server gets one incremental
// change of the demo's story script (one character typed into a Chinese line) and
// publishes lint's findings of the script and its game again. Measured around the
// server's handling of the framed message, as `tovalen lsp` handles it: reading the JSON,
// applying the change, analysing and linting the script with the loaded game, and writing
// the diagnostics. The game is loaded once, at the first open, as in an editor.
//
//   build/<dir>/bench/lsp_diagnostics_bench
//
// Counters: p50_ms and max_ms of the keystrokes (the goal: a median within 50 ms), the
// script's nodes, and lint_ms, the median of the same lint run directly (the floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/author/lint.hpp"
#include "app/author/lsp/file_uri.hpp"
#include "app/author/lsp/message_framing.hpp"
#include "app/author/lsp/server.hpp"
#include "app/author/lsp/text_positions.hpp"
#include "app/commands.hpp"
#include "game/story/story_component.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;
using namespace tovalen::app;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Framed(const json& m) {
  std::ostringstream out;
  lsp::WriteMessage(out, m);
  return out.str();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_KeystrokeToDiagnostics(benchmark::State& state) {
  const fs::path game = fs::absolute(DefaultGameDir());
  const fs::path script = game / "resources" / "Tovalen_AllRoutes.txt";
  const std::string text = ReadAll(script);
  const std::string uri = lsp::UriFromPath(script.string());

  std::ostringstream wire;
  int published = 0;
  lsp::LspServer server([&](const json& m) {
    if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri) ++published;
    lsp::WriteMessage(wire, m);
  });
  auto handle = [&](const json& m) {
    // The body as the framing hands it over
    std::istringstream in(Framed(m));
    lsp::MessageReader reader(in);
    server.Handle(reader.Next().body);
  };
  handle({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}});
  handle({{"jsonrpc", "2.0"},
          {"method", "textDocument/didOpen"},
          {"params", {{"textDocument", {{"uri", uri}, {"languageId", "tovalen-story"}, {"version", 1}, {"text", text}}}}}});
  if (published != 1) {
    state.SkipWithError("no diagnostics after opening the demo's script");
    return;
  }

  // Typing into the text of a dialogue line in the middle of the script
  lsp::LineIndex lines(text);
  int line = lines.LineCount() / 2;
  while (line < lines.LineCount() && lines.Line(line).find("：") == std::string_view::npos) ++line;
  const int column = 8;

  std::vector<double> samples;
  int version = 1;
  for (auto _ : state) {
    const json change = {
        {"jsonrpc", "2.0"},
        {"method", "textDocument/didChange"},
        {"params",
         {{"textDocument", {{"uri", uri}, {"version", ++version}}},
          {"contentChanges",
           json::array({{{"range", {{"start", {{"line", line}, {"character", column}}},
                                    {"end", {{"line", line}, {"character", column}}}}},
                         {"text", "字"}}})}}}};
    const int before = published;
    const Clock::time_point start = Clock::now();
    handle(change);
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (published != before + 1) {
      state.SkipWithError("a change published no diagnostics");
      return;
    }
    wire.str("");
  }

  // The floor: the same lint run directly on the same game and text
  LintedGame linted;
  std::string error;
  if (!LoadGameForLint(game.string(), linted, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<double> lint;
  for (int i = 0; i < 20; ++i) {
    const Clock::time_point start = Clock::now();
    StoryAnalysis analysis = AnalyzeScript(text, linted.session.story->startNodeId);
    std::vector<LintFinding> findings;
    LintWithGame(text, script.string(), linted, analysis, findings);
    std::vector<LintFinding> own = LintScript(analysis, script.string());
    benchmark::DoNotOptimize(own.size() + findings.size());
    lint.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const double p50 = Median(samples);
  state.counters["p50_ms"] = p50;
  state.counters["max_ms"] = *std::max_element(samples.begin(), samples.end());
  state.counters["lint_ms"] = Median(lint);
  state.counters["over_lint_x"] = Median(lint) > 0 ? p50 / Median(lint) : 0;
  state.counters["nodes"] = static_cast<double>(AnalyzeScript(text).nodes.size());
}
BENCHMARK(BM_KeystrokeToDiagnostics)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
