/*
 * Works out the most bytes each dialogue or choice text can come to once filled in, and warns
 * where that passes MaxShownTextBytes. LongestValues first takes the longest value of each
 * variable from the @SET commands; the pass over the lines then swaps every reference and
 * player-name token for its longest case. All sizes are bytes, not characters.
 */
#include "app/author/lint_text_size.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "game/story/story_defaults.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen::app {

namespace {

// The longest a player's name can be: 16 UTF-16 units (the name entry's highest limit),
// three bytes each at most
constexpr std::size_t MaxPlayerNameBytes = 16 * 3;
// The longest a number or truth value shows ("-9223372036854775808", "false")
constexpr std::size_t MaxFormattedValueBytes = 20;

// The longest value each variable can hold, from every @SET of the script
std::map<std::string, std::size_t, std::less<>> LongestValues(const StoryAnalysis& a) {
  std::map<std::string, std::size_t, std::less<>> longest;
  for (const auto& entry : a.nodes) {
    for (const VNNodeCommand& c : entry.value().commands) {
      if (c.kind != VNNodeCommand::Kind::Set) continue;
      // Only an assigned text has a length known from the script; other kinds and operators take
      // the fixed bound.
      const std::size_t n = c.set.op == SetOperator::Assign && KindOf(c.set.value) == StoryValueKind::Text
                                ? std::get<std::string>(c.set.value).size()
                                : MaxFormattedValueBytes;
      std::size_t& best = longest[c.set.name];
      best = std::max(best, n);
    }
  }
  return longest;
}

}  // namespace

void LintShownTextSize(const StoryAnalysis& a, const std::string& file, std::vector<LintFinding>& findings) {
  const auto longest = LongestValues(a);
  const std::string_view token = DefaultPlayerNameToken;
  for (const ScriptLineRecord& r : a.lines) {
    std::string_view text;
    if (r.kind == ScriptLineKind::Dialogue) text = r.text;
    if (r.kind == ScriptLineKind::Command && r.keyword == CommandKeyword::Choice) text = r.label;
    if (text.empty()) continue;
    std::size_t bytes = text.size();
    ForEachInterpolatedName(text, [&](std::string_view name) {
      auto it = longest.find(name);
      // A name that no @SET sets adds nothing.
      bytes += it == longest.end() ? 0 : it->second;
      // The reference itself goes, braces included: "{gold}" with a number grows the text by 20 -
      // 6 = 14 bytes.
      bytes -= name.size() + 2;
    });
    for (std::size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, at + token.size())) {
      bytes += MaxPlayerNameBytes - token.size();
    }
    // A text that filling in does not lengthen is left alone, even when it is over the limit as
    // written.
    if (bytes <= MaxShownTextBytes || bytes <= text.size()) continue;
    findings.push_back(LintFinding{
        file, r.number, LintSeverity::Warning, "text-amplification",
        "filled in, this text can come to " + std::to_string(bytes) + " bytes (its {NAME} values and the player's "
        "name): the game shows only the first " + std::to_string(MaxShownTextBytes)});
  }
}

}  // namespace tovalen::app
