// Story parser: any bytes are a script. Parsing never fails, gives the same nodes each
// time, and each node is stored under its own id; its commands and conditions run on any
// variables.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.hpp"
#include "game/story/script_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tovalen::NodeMap nodes;
  tovalen::ParseScript(text, nodes);
  for (const auto& entry : nodes) {
    FUZZ_CHECK(entry.value().nodeId == entry.key, "a node is stored under its own id");
  }

  // Commands and conditions run on any variables; a text keeps its length bound
  tovalen::StoryVariables vars{{"a", std::int64_t{1}}, {"s", std::string("x")}};
  for (const auto& entry : nodes) {
    for (const tovalen::VNNodeCommand& c : entry.value().commands) {
      if (c.kind == tovalen::VNNodeCommand::Kind::Set) tovalen::ApplySet(c.set, vars);
      (void)c.condition.Holds(vars);
    }
    for (const tovalen::VNLine& l : entry.value().lines) {
      for (const tovalen::VNChoice& ch : l.choices) {
        if (ch.condition) (void)ch.condition->Holds(vars);
      }
      std::string shown = tovalen::InterpolateVariables(l.text, {});
      FUZZ_CHECK(shown.size() <= l.text.size(), "texts without values only shrink");
    }
  }

  tovalen::NodeMap again;
  tovalen::ParseScript(text, again);
  auto a = nodes.begin();
  auto b = again.begin();
  for (; a != nodes.end() && b != again.end(); ++a, ++b) {
    FUZZ_CHECK(a->key == b->key && a->value() == b->value(), "parsing twice gives the same nodes");
  }
  FUZZ_CHECK(a == nodes.end() && b == again.end(), "parsing twice gives the same number of nodes");

  // The trim gives a piece of its input and is idempotent
  std::string_view trimmed = tovalen::TrimScriptText(text);
  FUZZ_CHECK(trimmed.empty() || (trimmed.data() >= text.data() && trimmed.data() + trimmed.size() <= text.data() + text.size()),
             "the trimmed text lies inside the input");
  FUZZ_CHECK(tovalen::TrimScriptText(trimmed) == trimmed, "trimming twice changes nothing");
  return 0;
}
