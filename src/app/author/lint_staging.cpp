// Lint findings for characters, calls, @IF blocks and header fields (part of LintScript).
#include "app/author/lint_staging.hpp"

#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/text/utf8.hpp"

namespace tovalen::app {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A speaker written like an id, not a name: a few ASCII letters, digits or '_'
bool LooksLikeId(std::string_view s) {
  // The limit is four bytes, so "eve1" can still be an id while "Alice" is taken for a plain name.
  if (s.empty() || s.size() > 4) return false;
  for (char c : s) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Holds references only, so the analysis, the file name and the findings list must outlive it. The
// four passes of Run share no state, and their order decides only the order of the findings.
class StagingLinter {
 public:
  StagingLinter(const StoryAnalysis& a, const std::string& file, std::vector<LintFinding>& out)
      : a_(a), file_(file), out_(out) {}

  void Run() {
    Characters();
    Calls();
    Blocks();
    Headers();
  }

 private:
  void Warn(std::size_t line, const char* code, std::string message) {
    out_.push_back(LintFinding{file_, line, LintSeverity::Warning, code, std::move(message)});
  }
  // r.block indexes a_.blocks without a check, so each record must carry the index of a block that
  // exists.
  bool Live(const ScriptLineRecord& r) const { return a_.blocks[r.block].live; }

  void Characters() {
    const auto& defined = a_.definitions.characters;
    std::set<std::string, std::less<>> ids;
    for (const CharacterEntry& c : defined) ids.insert(c.characterId);
    std::set<std::string, std::less<>> used;
    // Sorted by id, so these findings come out in id order, not in line order.
    std::map<std::string, std::size_t, std::less<>> undefined;  // id -> first line
    // The lookup by string_view comes first, so a std::string is built only for an id not met
    // before.
    auto use = [&](std::string_view id) {
      if (!used.contains(id)) used.emplace(id);
    };
    for (const ScriptLineRecord& r : a_.lines) {
      // Lines of blocks that are not live count for nothing: a character used only there is still
      // reported as unused.
      if (!Live(r)) continue;
      if (r.kind == ScriptLineKind::Dialogue && !r.label.empty()) {
        use(r.label);
        // A script with no @CHAR at all gets no such finding, as there is no list of ids to hold a
        // speaker against.
        if (!ids.empty() && r.label == r.value && LooksLikeId(r.label) && !ids.contains(r.label) &&
            !undefined.contains(r.label)) {
          undefined.emplace(std::string(r.label), r.number);
        }
      } else if (r.keyword == CommandKeyword::Show || r.keyword == CommandKeyword::Hide) {
        use(r.value);
      }
    }
    for (const auto& [id, line] : undefined) {
      Warn(line, "undefined-character",
           "speaker " + Quoted(id) + " looks like a character id, but no @CHAR defines it: the plate shows " +
               Quoted(id) + " as written");
    }
    std::set<std::string> reported;
    for (const CharacterEntry& c : defined) {
      // An unused id defined twice is reported once, at the entry that comes first in the
      // definitions.
      if (used.contains(c.characterId) || !reported.insert(c.characterId).second) continue;
      Warn(c.scriptLine, "unused-character",
           "character " + Quoted(c.characterId) + " is defined but no line or @SHOW uses it");
    }
  }

  // The nodes a @CALL may run: its targets and all they lead to
  std::unordered_set<std::string> CalledNodes() const {
    // Groups the edges by source node and starts from the call targets, then follows edges of
    // every kind breadth first. If A calls B and B jumps to C, the result is B and C; A is in it
    // only if one of them leads back to it.
    std::unordered_map<std::string, std::vector<const StoryEdge*>> out;
    std::deque<std::string> queue;
    std::unordered_set<std::string> called;
    for (const StoryEdge& e : a_.edges) {
      out[e.from].push_back(&e);
      // The set also serves as the visited mark. A node is inserted before it is queued, so it is
      // queued once and cycles end.
      if (e.call && !e.to.empty() && called.insert(e.to).second) queue.push_back(e.to);
    }
    while (!queue.empty()) {
      std::string id = std::move(queue.front());
      queue.pop_front();
      for (const StoryEdge* e : out[id]) {
        if (!e->to.empty() && called.insert(e->to).second) queue.push_back(e->to);
      }
    }
    return called;
  }

  void Calls() {
    const std::unordered_set<std::string> called = CalledNodes();
    for (const auto& entry : a_.nodes) {
      const VNNode& node = entry.value();
      const VNNodeCommand* before = nullptr;  // the previous command at the same place
      for (const VNNodeCommand& c : node.commands) {
        if (before && before->beforeLine != c.beforeLine) before = nullptr;
        if (c.kind == VNNodeCommand::Kind::Return) {
          if (before && (before->kind == VNNodeCommand::Kind::Jump || before->kind == VNNodeCommand::Kind::Return)) {
            Warn(c.scriptLine, "unreachable-return",
                 "this @RETURN follows an unconditional " +
                     std::string(before->kind == VNNodeCommand::Kind::Jump ? "@JUMP" : "@RETURN") +
                     " at the same place: it never runs");
          } else if (!called.contains(entry.key)) {
            // Tested only when the first case fails, so a @RETURN gets one finding at most.
            Warn(c.scriptLine, "return-outside-call",
                 "@RETURN in node " + Quoted(entry.key) +
                     ", which no @CALL leads to: with no open call it does nothing");
          }
        }
        // Block edges move elsewhere but the commands after them at this place still run
        if (c.kind != VNNodeCommand::Kind::Block && c.kind != VNNodeCommand::Kind::Else) before = &c;
      }
    }
  }

  void Blocks() {
    // Used as a stack with the innermost block last: an @END takes off the latest line, and what
    // remains was never closed.
    std::vector<std::size_t> open;  // the lines of open @IF blocks
    auto close = [&]() {
      for (std::size_t line : open) {
        Warn(line, "if-without-end",
             "@IF without \"->\" opens a block, but no @END closes it in this node: the @IF does nothing "
             "(write \"@IF condition -> node\" to jump, or close the block with @END)");
      }
      open.clear();
    };
    for (const ScriptLineRecord& r : a_.lines) {
      // A block cannot reach into the next node, so a header reports and drops all that are still
      // open.
      if (r.kind == ScriptLineKind::Header) close();
      if (r.kind != ScriptLineKind::Command) continue;
      if (r.keyword == CommandKeyword::IfBlock) {
        // Tested before the push and for equality, so the first block past the limit gets the
        // finding and those nested inside it do not, the stack being longer by then.
        if (open.size() == MaxIfBlockDepth) {
          Warn(r.number, "if-too-deep",
               "more than " + std::to_string(MaxIfBlockDepth) +
                   " @IF blocks inside one another: this one plays its lines whatever its condition");
        }
        open.push_back(r.number);
      } else if (r.keyword == CommandKeyword::End && !open.empty()) {
        open.pop_back();
      }
    }
    // No header follows the last node, so its open blocks are reported here.
    close();
  }

  void Headers() {
    for (const ScriptLineRecord& r : a_.lines) {
      if (r.kind != ScriptLineKind::Header || !r.next.empty()) continue;
      // "#NODE a | NEXT b": the title reads "NEXT b"; an English title ("Next steps") is left alone
      if (!tv::text::StartsWithIgnoreCase(r.label, "NEXT ")) continue;
      // The 5 is the length of "NEXT ", which the test above has found. "NEXT b" gives "b", and
      // the finding needs a node of that name.
      if (a_.nodes.Contains(std::string(TrimScriptText(std::string_view(r.label).substr(5))))) {
        std::string message = "\"";
        message.append(r.label).append("\" stands where the title goes, so the node has no next node: write \"#NODE ");
        message.append(r.value).append(" | title | ").append(r.label).append("\"");
        Warn(r.number, "next-in-title", std::move(message));
      }
    }
  }

  const StoryAnalysis& a_;
  const std::string& file_;
  std::vector<LintFinding>& out_;
};

}  // namespace

void LintStaging(const StoryAnalysis& analysis, const std::string& file, std::vector<LintFinding>& findings) {
  StagingLinter(analysis, file, findings).Run();
}

}  // namespace tovalen::app
