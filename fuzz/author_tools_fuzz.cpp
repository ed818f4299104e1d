// Author tools: any bytes are a script for lint, map and parse (read as the command reads
// a file: invalid UTF-8 repaired). Nothing fails, the observed parse is the plain parse,
// findings point at lines of the script, the graph only leads to nodes, and the JSON and
// DOT outputs are produced, the parse with the line each line came from.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/author/lint.hpp"
#include "app/author/parse_dump.hpp"
#include "app/author/story_map.hpp"
#include "engine/text/utf8.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text = tv::text::RepairUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  tovalen::app::StoryAnalysis a = tovalen::app::AnalyzeScript(text);

  tovalen::NodeMap plain;
  tovalen::ParseScript(text, plain);
  FUZZ_CHECK(plain.size() == a.nodes.size(), "the observer changes no node count");
  auto p = plain.begin();
  for (const auto& entry : a.nodes) {
    FUZZ_CHECK(p->key == entry.key && p->value() == entry.value(), "the observer changes no node");
    const tovalen::app::NodeBlock* block = a.BlockOf(entry.key);
    FUZZ_CHECK(block && block->live && block->lineNumbers.size() == entry.value().lines.size(),
               "every node has its live block with one source line per line");
    ++p;
  }
  for (const tovalen::app::StoryEdge& e : a.edges) {
    FUZZ_CHECK(a.nodes.Contains(e.from) && a.nodes.Contains(e.to), "edges join nodes");
  }
  for (const std::string& id : a.reachable) FUZZ_CHECK(a.nodes.Contains(id), "only nodes are reachable");

  std::vector<tovalen::app::LintFinding> findings = tovalen::app::LintScript(a, "f.txt");
  for (const tovalen::app::LintFinding& f : findings) {
    FUZZ_CHECK(f.line <= a.lineCount, "findings point at lines of the script");
  }
  FUZZ_CHECK(!tovalen::app::FindingsToJson(findings).dump().empty(), "findings print as JSON");
  std::ostringstream parsed;
  tovalen::app::WriteParsedStory(text, parsed);
  nlohmann::json dump = nlohmann::json::parse(parsed.str());
  FUZZ_CHECK(dump["nodes"].size() == a.nodes.size(), "the parse prints every node as JSON");
  std::size_t n = 0;
  for (const auto& entry : a.nodes) {
    const auto& lines = dump["nodes"][n++]["lines"];
    const std::vector<std::size_t>& numbers = a.BlockOf(entry.key)->lineNumbers;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      FUZZ_CHECK(lines[i]["line"] == numbers[i], "the parse gives each line its script line");
    }
  }
  FUZZ_CHECK(tovalen::app::StoryMapDot(a, tovalen::app::AdMarksOf(nullptr)).starts_with("digraph"),
             "the map is a graph");
  return 0;
}
