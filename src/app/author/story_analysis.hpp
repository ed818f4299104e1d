// What the author tools know about a story script: the nodes as the game's parser makes
// them, where every line and node came from, and the story graph with the start node's
// reach. Built on the parser's observer, so there is one reading of the format.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   std::string error;
//   auto text = ReadScriptFile("story.txt", &error);          // as the game reads it
//   StoryAnalysis a = AnalyzeScript(*text, "prologue");
//   for (const StoryEdge& e : a.edges) targets.push_back(e.to);   // NEXT and choices
//   if (a.ends.contains(id)) ++endings;                       // the story ends after it
//
// Line numbers are 1-based and count every LF, CRLF or lone CR. A node id in `blocks`
// may appear several times (a later header replaces the earlier block); `live` marks
// the block that is the node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/story/script_parser.hpp"
#include "game/story/story_model.hpp"

namespace tovalen::app {

// One line of the script that is neither blank nor a comment, as the parser read it. Its
// views point into the text analysed and into the analysis: valid while both live
struct ScriptLineRecord {
  std::size_t number = 0;
  ScriptLineKind kind = ScriptLineKind::Dialogue;
  CommandKeyword keyword = CommandKeyword::Unknown;  // commands only
  std::string_view text;  // the trimmed line
  std::size_t block = 0;  // index into StoryAnalysis::blocks
  // Headers: node id; commands: the id or target set; dialogue: the speaker id
  std::string_view value;
  // Headers: title; choices: choice text; dialogue: the speaker name
  std::string_view label;
  std::string_view next;  // headers: the next node id the header gave
  bool droppedPendingHere = false;  // headers: commands before it were lost
  bool dropped = false;  // a command whose effect was lost before any dialogue line took it
  std::size_t droppedBy = 0;  // the header that dropped it; 0: the end of the script
};

// The line records of a script, packed: 32 bytes a line and each distinct id or name once,
// so that a story of 10^6 short lines is held in a few times its own size. Read as
// ScriptLineRecord values: `for (const ScriptLineRecord& r : analysis.lines)`.
class ScriptLines {
 public:
  std::size_t size() const { return packed_.size(); }
  bool empty() const { return packed_.empty(); }
  ScriptLineRecord operator[](std::size_t i) const;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ScriptLineRecord;
    using difference_type = std::ptrdiff_t;
    Iterator(const ScriptLines* lines, std::size_t i) : lines_(lines), i_(i) {}
    ScriptLineRecord operator*() const { return (*lines_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }
    std::size_t index() const { return i_; }

   private:
    const ScriptLines* lines_;
    std::size_t i_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, packed_.size()}; }

 private:
  friend class ScriptLinesWriter;
  struct Packed {
    std::uint64_t textStart = 0;  // in source_
    std::uint32_t textSize = 0;
    std::uint32_t number = 0;
    std::uint32_t block = 0;
    std::uint32_t value = 0;  // index into strings_
    std::uint32_t label = 0;
    ScriptLineKind kind = ScriptLineKind::Dialogue;
    CommandKeyword keyword = CommandKeyword::Unknown;
    bool droppedPendingHere = false;
    bool dropped = false;
  };
  std::string_view source_;
  std::vector<Packed> packed_;
  std::deque<std::string> strings_{std::string()};  // stable: views into them are handed out
  std::unordered_map<std::string_view, std::uint32_t> stringIndex_;
  std::unordered_map<std::size_t, std::uint32_t> next_;       // header record -> next node id
  std::unordered_map<std::size_t, std::size_t> droppedBy_;  // dropped record -> header line
};

// One run of lines under a header (or the automatic prologue)
struct NodeBlock {
  std::string id;
  std::string title;
  std::size_t header = 0;     // the header line; 0 for the automatic prologue
  std::size_t firstLine = 0;  // the header, or the line that opened the automatic node
  std::size_t nextLine = 0;   // the last line that set the next node id; 0 when none did
  bool automatic = false;
  bool live = true;           // false: a later block with the same id replaced it
  std::size_t replacedAt = 0;  // the header line of the replacing block
  std::vector<std::size_t> lineNumbers;  // the script line of each parsed line, in order
};

// A way from one node to another: the NEXT successor or a choice
struct StoryEdge {
  std::string from;
  std::string target;      // as written (may name no node, may be empty)
  std::string to;          // the node actually started: target, or the first node
  bool choice = false;
  std::string label;       // choice text
  std::size_t line = 0;    // the line that set it
  bool fallback = false;   // target names no node: the first node starts instead
  bool jump = false;       // a @JUMP, an @IF or a @CALL
  bool call = false;       // a @CALL: playback comes back after it
  std::string condition;   // @IF and conditional choices: the condition as written
};

struct StoryAnalysis {
  NodeMap nodes;
  ScriptDefinitions definitions;  // @CHAR, with their script lines
  std::size_t lineCount = 0;
  ScriptLines lines;
  std::vector<NodeBlock> blocks;
  std::unordered_map<std::string, std::size_t> liveBlock;  // node id -> its block
  bool droppedAtEnd = false;

  std::string startNodeId;  // as asked for
  std::string startNode;    // the node a new game starts: startNodeId or the first node
  std::string firstNode;    // the first node in iteration order; empty without nodes
  std::vector<StoryEdge> edges;       // per node in iteration order: choices, then NEXT
  std::unordered_set<std::string> reachable;
  // Reachable nodes after which the story ends: no NEXT and no @JUMP after the last line
  std::unordered_set<std::string> ends;

  const NodeBlock* BlockOf(std::string_view nodeId) const;
  std::optional<ScriptLineRecord> Line(std::size_t number) const;
  // Backgrounds the node shows, in order of first appearance
  std::vector<std::string> BackgroundsOf(const VNNode& node) const;
};

// Parses `text` with the game's parser and builds the graph from `startNodeId`; the
// analysis reads the text where it lies, so the text must outlive it
StoryAnalysis AnalyzeScript(std::string_view text, const std::string& startNodeId = "prologue");

// The script file as the game reads a text file: a byte order mark dropped, invalid
// UTF-8 repaired; nullopt with an error when it cannot be read
std::optional<std::string> ReadScriptFile(const std::string& path, std::string* error);

}  // namespace tovalen::app
