/*
 * Holds the table of "@" story commands and the lookups over it. A command line goes to
 * MatchStoryCommand, the row it returns cuts out the argument, and the row's apply writes to the
 * node or to the pending line. The row's record then reads the result back from the same objects.
 * It may run only after apply returned the row's own keyword, because the choice, jump and if rows
 * call back(), which is undefined on an empty vector.
 */
#include "game/story/story_commands.hpp"

#include "engine/text/utf8.hpp"
#include "game/story/script_parser.hpp"

namespace tovalen {
namespace {

// A node command standing before the node's next line
VNNodeCommand& AddNodeCommand(VNNode& node, VNNodeCommand::Kind kind) {
  VNNodeCommand& c = node.commands.emplace_back();
  c.kind = kind;
  // The index the node's next line will get: with two lines stored it is 2, so the command stands
  // before the third. Commands in a row share the value and keep their script order in the vector.
  c.beforeLine = static_cast<std::uint32_t>(node.lines.size());
  return c;
}

// A command that sets one field of the pending line to its argument
template <std::string VNLine::*Field, CommandKeyword Keyword>
constexpr StoryCommand PendingId(std::string_view word) {
  // Field and Keyword are template parameters, so the lambdas need no capture and can convert to
  // plain function pointers.
  return StoryCommand{
      Keyword, word, true,
      [](std::string_view arg, VNNode&, VNLine& pending) {
        (pending.*Field).assign(arg);
        return Keyword;
      },
      [](const VNNode&, const VNLine& pending, std::string* value, std::string*) { *value = pending.*Field; }};
}

const StoryCommand Table[] = {
    PendingId<&VNLine::backgroundId, CommandKeyword::Bg>("@BG"),
    PendingId<&VNLine::bgmId, CommandKeyword::Bgm>("@BGM"),
    PendingId<&VNLine::ambId, CommandKeyword::Amb>("@AMB"),
    PendingId<&VNLine::sfxId, CommandKeyword::Sfx>("@SFX"),
    {CommandKeyword::Clear, "@CLEAR", true,
     [](std::string_view, VNNode&, VNLine& pending) {
       pending.clearCharacters = true;
       return CommandKeyword::Clear;
     },
     [](const VNNode&, const VNLine&, std::string*, std::string*) {}},
    {CommandKeyword::Next, "@NEXT", false,
     [](std::string_view arg, VNNode& node, VNLine&) {
       // Replaces any earlier successor, so the last @NEXT applied to a node wins.
       node.nextNodeId.assign(arg);
       return CommandKeyword::Next;
     },
     [](const VNNode& node, const VNLine&, std::string* value, std::string*) { *value = node.nextNodeId; }},
    {CommandKeyword::Choice, "@CHOICE", true,
     [](std::string_view arg, VNNode&, VNLine& pending) {
       std::size_t arrow = arg.find("->");
       if (arrow == std::string_view::npos) return CommandKeyword::ChoiceWithoutArrow;
       // The first arrow splits: "Go -> yard" gives the text "Go" and the part " yard", which is
       // passed on untrimmed.
       pending.choices.push_back(ParseChoice(TrimScriptText(arg.substr(0, arrow)), arg.substr(arrow + 2)));
       return CommandKeyword::Choice;
     },
     [](const VNNode&, const VNLine& pending, std::string* value, std::string* label) {
       *value = pending.choices.back().targetNodeId;
       *label = pending.choices.back().text;
     }},
    PendingId<&VNLine::voiceId, CommandKeyword::Voice>("@VOICE"),
    {CommandKeyword::Set, "@SET", false,
     [](std::string_view arg, VNNode& node, VNLine&) {
       ParsedSet parsed = ParseSet(arg);
       // Tested before anything is added, so a malformed line leaves the node unchanged.
       if (!parsed.set) return CommandKeyword::SetMalformed;
       AddNodeCommand(node, VNNodeCommand::Kind::Set).set = std::move(*parsed.set);
       return CommandKeyword::Set;
     },
     [](const VNNode&, const VNLine&, std::string*, std::string*) {}},
    {CommandKeyword::Jump, "@JUMP", false,
     [](std::string_view arg, VNNode& node, VNLine&) {
       AddNodeCommand(node, VNNodeCommand::Kind::Jump).targetNodeId.assign(arg);
       return CommandKeyword::Jump;
     },
     [](const VNNode& node, const VNLine&, std::string* value, std::string*) { *value = node.commands.back().targetNodeId; }},
    {CommandKeyword::If, "@IF", false,
     [](std::string_view arg, VNNode& node, VNLine&) {
       std::size_t arrow = arg.find("->");
       if (arrow == std::string_view::npos) return CommandKeyword::IfWithoutArrow;
       VNNodeCommand& c = AddNodeCommand(node, VNNodeCommand::Kind::If);
       c.condition = ParseCondition(TrimScriptText(arg.substr(0, arrow)));
       c.targetNodeId.assign(TrimScriptText(arg.substr(arrow + 2)));
       return CommandKeyword::If;
     },
     [](const VNNode& node, const VNLine&, std::string* value, std::string*) { *value = node.commands.back().targetNodeId; }},
};

}  // namespace

std::string_view StoryCommand::Argument(std::string_view line) const {
  // The line must start with the word in some letter case; substr throws if the line is shorter
  // than the word. The result is a view into the line's own text.
  return TrimScriptText(line.substr(word.size()));
}

std::span<const StoryCommand> StoryCommands() { return Table; }

const StoryCommand* MatchStoryCommand(std::string_view line) {
  // Guards the read of line[1] below; a lone "@" names no command.
  if (line.size() < 2) return nullptr;
  // Every word is '@' and ASCII letters: the letter after '@' rules out most rows at once
  auto fold = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
  const char second = fold(line[1]);
  const StoryCommand* best = nullptr;
  for (const StoryCommand& c : Table) {
    if (fold(c.word[1]) != second) continue;
    // "@BGM rain" starts with both "@BG" and "@BGM"; the size test keeps the longer word whatever
    // the row order.
    if (tv::text::StartsWithIgnoreCase(line, c.word) && (!best || c.word.size() > best->word.size())) best = &c;
  }
  return best;
}

const StoryCommand* FindStoryCommand(CommandKeyword keyword) {
  for (const StoryCommand& c : Table) {
    if (c.keyword == keyword) return &c;
  }
  // Reached for the ignored kinds such as SetMalformed, which apply can return but no row carries.
  return nullptr;
}

std::string StoryCommandWords() {
  std::string words;
  for (const StoryCommand& c : Table) {
    if (!words.empty()) words += ' ';
    words += c.word;
  }
  return words;
}

}  // namespace tovalen
