// The story script's "@" commands, one row each: the word, what it reads into the node
// or the pending line, and what the author tools record of it. The parser, the author
// tools' recorder and lint's "unknown command" message all read this table.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   const StoryCommand* c = MatchStoryCommand("@BGM rain");   // the @BGM row
//   CommandKeyword k = c->apply(c->Argument("@BGM rain"), target);   // a CommandTarget
//   std::string list = StoryCommandWords();                   // "@BG @BGM @AMB ..."
//
// Words match in any ASCII letter case; where one word is the start of another
// ("@BG", "@BGM") the longer one wins, so "@BGmorning" is music "orning".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/story_model.hpp"

namespace tovalen {

// The keyword a command line matched. ChoiceWithoutArrow, Unknown, SetMalformed and
// IfWithoutArrow are lines the parser ignores
enum class CommandKeyword : std::uint8_t {
  Clear, Bgm, Amb, Sfx, Bg, Next, Choice, ChoiceWithoutArrow, Unknown,
  Set, Jump, If, Voice, SetMalformed, IfWithoutArrow,
  Char, Show, Hide, Wait, Window, Call, Return, IfBlock, Else, End, Ending,
  // Lines read as nothing: @CHAR without an id, @SHOW/@HIDE without a character, @WAIT
  // without seconds, @WINDOW without hide/show, @CALL without a node, @ELSE/@END without
  // an open @IF block
  CommandMalformed, BlockUnmatched
};

// Most @IF blocks open inside one another; a deeper one plays its lines unconditionally
inline constexpr std::size_t MaxIfBlockDepth = 16;

// An @IF block the parser has open: its Block command and its Else command (when seen);
// `dead`: past MaxIfBlockDepth, it has no commands
struct OpenIfBlock {
  std::uint32_t blockCommand = 0;
  std::uint32_t elseCommand = 0;
  bool hasElse = false;
  bool dead = false;
  // The Stage commands its @IF and @ELSE moved waiting changes into; -1: none
  int ifStage = -1;
  int elseStage = -1;
};

// What a command may change: the current node, the line waiting for the next dialogue
// line, the story-wide definitions and the open @IF blocks
struct CommandTarget {
  VNNode& node;
  VNLine& pending;
  bool& hasPending;
  ScriptDefinitions& definitions;
  std::vector<OpenIfBlock>& blocks;
};

// The recorder's view of the same (after the command)
struct CommandView {
  const VNNode& node;
  const VNLine& pending;
  const ScriptDefinitions& definitions;
};

struct StoryCommand {
  CommandKeyword keyword;
  std::string_view word;  // "@BGM"
  // Puts something into the pending line, which waits for the next dialogue line (the
  // others act on the node at once)
  bool feedsPending;
  // Reads the argument (the trimmed text after the word); returns the keyword read,
  // which differs from `keyword` when the line is ignored (@CHOICE without its arrow)
  CommandKeyword (*apply)(std::string_view argument, CommandTarget& target);
  // What the author tools record of the command just applied: the id or target it set,
  // and for a choice its text
  void (*record)(const CommandView& view, std::string* value, std::string* label);
  // A definition for the whole story (@CHAR): read before any header without opening a node
  bool storyWide = false;

  std::string_view Argument(std::string_view line) const;
};

// Every command, in the order the manual lists them
std::span<const StoryCommand> StoryCommands();

// The command a line starting with '@' names; null when it names none
const StoryCommand* MatchStoryCommand(std::string_view line);

// The row of a keyword; null for the ignored kinds
const StoryCommand* FindStoryCommand(CommandKeyword keyword);

// The command words separated by spaces, in the manual's order
std::string StoryCommandWords();

// A transition written after " with " at the end of an argument ("fade 0.5", "dissolve",
// "cut", "fade 1 #FFFFFF"): the argument before it and the transition. An ending that
// is no transition leaves the argument whole and the transition Default.
std::string_view SplitTransition(std::string_view argument, StageTransition& transition);

// Moves the stage changes waiting for a dialogue line into a Stage command where they
// stand (choices and a voice keep waiting for their line); the Stage command's index, or
// -1 when nothing was waiting
int FlushPendingStage(CommandTarget& target);

}  // namespace tovalen
