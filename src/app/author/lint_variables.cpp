// Lint findings for story variables, conditions and jumps: commands that do not parse,
// variables read but never set (or set but never read), comparisons with a value of
// another kind, and routing loops that would never reach a line.
#include "app/author/lint_variables.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/text/utf8.hpp"
#include "game/story/story_component.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen::app {

namespace {

struct VariableUse {
  std::size_t firstSet = 0;   // script line; 0: never set
  std::size_t firstRead = 0;  // script line; 0: never read
  std::set<StoryValueKind> setKinds;
  std::vector<std::pair<std::size_t, StoryValueKind>> comparisons;  // line, compared kind
};

class VariableLinter {
 public:
  VariableLinter(const StoryAnalysis& a, const std::string& file, std::vector<LintFinding>& out)
      : a_(a), file_(file), out_(out) {}

  void Run() {
    for (const ScriptLineRecord& r : a_.lines) {
      if (r.kind == ScriptLineKind::Command) CommandChecks(r);
      if (r.kind == ScriptLineKind::Dialogue) ReadTexts(r.text, r.number);
    }
    for (const auto& entry : a_.nodes) {
      for (const VNNodeCommand& c : entry.value().commands) {
        if (c.kind == VNNodeCommand::Kind::Set) NoteSet(c.set, c.scriptLine);
      }
    }
    UsageChecks();
    LoopChecks();
  }

 private:
  void Warn(std::size_t line, const char* code, std::string message) {
    out_.push_back(LintFinding{file_, line, LintSeverity::Warning, code, std::move(message)});
  }

  static std::string_view Argument(const ScriptLineRecord& r, std::size_t keywordLength) {
    return TrimScriptText(std::string_view(r.text).substr(keywordLength));
  }

  void CommandChecks(const ScriptLineRecord& r) {
    switch (r.keyword) {
      case CommandKeyword::SetMalformed:
        Warn(r.number, "bad-set", "@SET is ignored: " + ParseSet(Argument(r, 4)).error +
                                      " (write \"@SET name = value\", \"+= n\" or \"-= n\")");
        break;
      case CommandKeyword::IfWithoutArrow:
        Warn(r.number, "if-without-arrow", "@IF without \"->\": the line is ignored; write \"@IF condition -> node\"");
        break;
      case CommandKeyword::If:
      case CommandKeyword::IfBlock: {
        std::string_view arg = Argument(r, 3);
        ConditionChecks(ParseCondition(TrimScriptText(arg.substr(0, arg.find("->")))), r.number);
        break;
      }
      case CommandKeyword::Choice: {
        std::string_view arg = Argument(r, 7);
        std::size_t arrow = arg.find("->");
        VNChoice choice = ParseChoice(TrimScriptText(arg.substr(0, arrow)), arg.substr(arrow + 2));
        if (choice.condition) ConditionChecks(*choice.condition, r.number);
        ReadTexts(choice.text, r.number);
        break;
      }
      case CommandKeyword::Clear:
      case CommandKeyword::Bgm:
      case CommandKeyword::Amb:
      case CommandKeyword::Sfx:
      case CommandKeyword::Bg:
      case CommandKeyword::Next:
      case CommandKeyword::ChoiceWithoutArrow:
      case CommandKeyword::Unknown:
      case CommandKeyword::Char:
      case CommandKeyword::Show:
      case CommandKeyword::Hide:
      case CommandKeyword::Wait:
      case CommandKeyword::Window:
      case CommandKeyword::Call:
      case CommandKeyword::Return:
      case CommandKeyword::Else:
      case CommandKeyword::End:
      case CommandKeyword::Ending:
      case CommandKeyword::CommandMalformed:
      case CommandKeyword::BlockUnmatched:
      case CommandKeyword::Set:
      case CommandKeyword::Jump:
      case CommandKeyword::Voice:
        break;
    }
  }

  void ConditionChecks(const ParsedCondition& c, std::size_t line) {
    if (!c.condition) {
      // A condition thousands of characters long is shown by its start
      constexpr int Shown = 80;
      const std::string text = tv::text::Utf16Length(c.text) > Shown ? tv::text::Utf16Prefix(c.text, Shown) + "…" : c.text;
      Warn(line, "bad-condition", "condition \"" + text + "\" does not parse at column " + std::to_string(c.column) +
                                      ": " + c.error + " (it never holds)");
      return;
    }
    c.condition->ForEachRead([&](std::string_view name, const StoryValue* compared) {
      VariableUse& use = uses_[std::string(name)];
      if (!use.firstRead) use.firstRead = line;
      if (compared) use.comparisons.emplace_back(line, KindOf(*compared));
    });
  }

  void ReadTexts(std::string_view text, std::size_t line) {
    ForEachInterpolatedName(text, [&](std::string_view name) {
      VariableUse& use = uses_[std::string(name)];
      if (!use.firstRead) use.firstRead = line;
    });
  }

  void NoteSet(const StorySet& set, std::size_t line) {
    VariableUse& use = uses_[set.name];
    if (!use.firstSet || line < use.firstSet) use.firstSet = line;
    use.setKinds.insert(set.op == SetOperator::Assign ? KindOf(set.value) : StoryValueKind::Number);
  }

  void UsageChecks() {
    for (const auto& [name, use] : uses_) {
      if (!use.firstSet) {
        Warn(use.firstRead, "variable-never-set",
             "variable \"" + name + "\" is read but no @SET sets it (a typo?); it reads as 0, false or empty");
        continue;
      }
      if (!use.firstRead) {
        Warn(use.firstSet, "variable-never-read", "variable \"" + name + "\" is set but nothing reads it");
      }
      for (const auto& [line, kind] : use.comparisons) {
        if (use.setKinds.contains(kind)) continue;
        Warn(line, "variable-kind-mismatch",
             "variable \"" + name + "\" is compared with a " + KindName(kind) + " but is only set to a " +
                 KindName(*use.setKinds.begin()) + ": values of different kinds are never equal");
      }
    }
  }

  // A node is entered and left without showing a line when a jump before its first line
  // may be taken, or when it has no lines and passes on to its successor. A cycle of such
  // steps can loop for ever.
  void LoopChecks() {
    std::map<std::string, std::vector<std::string>> steps;  // node -> where it may go without a line
    for (const auto& entry : a_.nodes) {
      const VNNode& n = entry.value();
      std::vector<std::string>& to = steps[entry.key];
      bool passes = n.lines.empty() && !n.commands.empty();
      for (const VNNodeCommand& c : n.commands) {
        if (c.kind == VNNodeCommand::Kind::Set || c.beforeLine != 0) continue;
        to.push_back(Resolve(c.targetNodeId));
        if (c.kind == VNNodeCommand::Kind::Jump) {
          passes = false;  // nothing after an unconditional jump runs
          break;
        }
      }
      if (passes && !n.nextNodeId.empty()) to.push_back(Resolve(n.nextNodeId));
    }
    // Iterative depth-first search; each cycle reported once, at its first node. Each node
    // done knows the most jumps that can follow it without a line (a cycle counts once)
    std::map<std::string, int> state;  // 1: on the path, 2: done
    std::map<std::string, std::size_t> jumps;
    for (const auto& [start, unused] : steps) {
      if (state[start]) continue;
      std::vector<std::pair<std::string, std::size_t>> stack{{start, 0}};
      state[start] = 1;
      while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const std::vector<std::string>& to = steps[node];
        if (next == to.size()) {
          state[node] = 2;
          for (const std::string& t : to) jumps[node] = std::max(jumps[node], 1 + jumps[t]);
          stack.pop_back();
          continue;
        }
        const std::string& target = to[next++];
        if (state[target] == 1) {
          const NodeBlock* b = a_.BlockOf(target);
          Warn(b ? b->firstLine : 0, "routing-loop",
               "node \"" + target + "\" can be reached again through jumps without a line being shown: the story "
               "may loop (the game stops after 10,000 steps)");
        } else if (state[target] == 0) {
          state[target] = 1;
          stack.emplace_back(target, 0);
        }
      }
    }
    // A chain longer than the game follows ends the story where it stops
    auto longest = std::max_element(jumps.begin(), jumps.end(),
                                    [](const auto& x, const auto& y) { return x.second < y.second; });
    if (longest != jumps.end() && longest->second > TovalenRovuvuDE::MaxStorySteps) {
      const NodeBlock* b = a_.BlockOf(longest->first);
      Warn(b ? b->firstLine : 0, "jump-chain-too-long",
           "from node \"" + longest->first + "\", " + std::to_string(longest->second) +
               " jumps can follow one another without a line being shown: the game stops such a chain after " +
               "10,000 steps and ends the story there");
    }
  }

  std::string Resolve(const std::string& target) const {
    return a_.nodes.Contains(target) && !target.empty() ? target : a_.firstNode;
  }

  const StoryAnalysis& a_;
  const std::string& file_;
  std::vector<LintFinding>& out_;
  std::map<std::string, VariableUse> uses_;
};

}  // namespace

void LintStoryVariables(const StoryAnalysis& analysis, const std::string& file, std::vector<LintFinding>& findings) {
  VariableLinter(analysis, file, findings).Run();
}

}  // namespace tovalen::app
