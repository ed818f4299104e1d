// The story script's "@" commands, one row each: the word, what it reads into the node
// or the pending line, and what the author tools record of it. The parser, the author
// tools' recorder and lint's "unknown command" message all read this table.
//
//   const StoryCommand* c = MatchStoryCommand("@BGM rain");   // the @BGM row
//   CommandKeyword k = c->apply(c->Argument("@BGM rain"), node, pending);
//   std::string list = StoryCommandWords();                   // "@BG @BGM @AMB ..."
//
// Words match in any ASCII letter case; where one word is the start of another
// ("@BG", "@BGM") the longer one wins, so "@BGmorning" is music "orning".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/story/story_model.hpp"

namespace tovalen {

// The keyword a command line matched. ChoiceWithoutArrow, Unknown, SetMalformed and
// IfWithoutArrow are lines the parser ignores
enum class CommandKeyword : std::uint8_t {
  Clear, Bgm, Amb, Sfx, Bg, Next, Choice, ChoiceWithoutArrow, Unknown,
  Set, Jump, If, Voice, SetMalformed, IfWithoutArrow
};

struct StoryCommand {
  CommandKeyword keyword;
  std::string_view word;  // "@BGM"
  // Puts something into the pending line, which waits for the next dialogue line (the
  // others act on the node at once)
  bool feedsPending;
  // Reads the argument (the trimmed text after the word); returns the keyword read,
  // which differs from `keyword` when the line is ignored (@CHOICE without its arrow)
  CommandKeyword (*apply)(std::string_view argument, VNNode& node, VNLine& pending);
  // What the author tools record of the command just applied: the id or target it set,
  // and for a choice its text
  void (*record)(const VNNode& node, const VNLine& pending, std::string* value, std::string* label);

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

}  // namespace tovalen
