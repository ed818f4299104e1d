/*
 * Holds the table of "@" commands and the helpers that read their arguments. A line goes through
 * MatchStoryCommand to a row, whose apply function gets the trimmed argument and a CommandTarget
 * to write to. Some rows fill the pending line, which the next dialogue line takes; others append
 * commands to the current node, open or close @IF blocks, or add story-wide definitions. Where a
 * command must come after the stage changes written above it, FlushPendingStage first turns those
 * into a Stage command. Blocks refer to commands by index, so flushing, adding and pointing must
 * keep their order.
 */
#include "game/story/story_commands.hpp"

#include <string>
#include <utility>
#include <vector>

#include "engine/text/utf8.hpp"
#include "game/story/script_parser.hpp"

namespace tovalen {
namespace {

// A node command standing before the node's next line
VNNodeCommand& AddNodeCommand(VNNode& node, VNNodeCommand::Kind kind) {
  // The reference points into node.commands, so finish using it before adding another command to
  // the node.
  VNNodeCommand& c = node.commands.emplace_back();
  c.kind = kind;
  // Commands stand between lines by index: after three lines this is 3, so the command comes
  // before the fourth line.
  c.beforeLine = static_cast<std::uint32_t>(node.lines.size());
  return c;
}

// Where playback goes on past a block edge written now: the next line and command
void PointPastHere(const VNNode& node, VNNodeCommand& c) {
  // Both counts are the indices of what will be added next, so the result depends on whether the
  // caller has already added its own command.
  c.blockLine = static_cast<std::uint32_t>(node.lines.size());
  c.blockCommand = static_cast<std::uint32_t>(node.commands.size());
}

void NoRecord(const CommandView&, std::string*, std::string*) {}

// A command that sets one field of the pending line to its argument
template <std::string LineStage::*Field, CommandKeyword Keyword>
constexpr StoryCommand PendingId(std::string_view word) {
  // Field and keyword are template arguments, so the lambdas capture nothing and one template
  // serves several rows.
  return StoryCommand{
      Keyword, word, true,
      [](std::string_view arg, CommandTarget& t) {
        (t.pending.*Field).assign(arg);
        // An empty argument is accepted too: a bare "@BGM" stores an empty id and ParseCommand
        // still marks the line as pending.
        return Keyword;
      },
      [](const CommandView& v, std::string* value, std::string*) { *value = v.pending.*Field; }};
}

// The white-space separated words of an argument
std::vector<std::string_view> Words(std::string_view s) {
  // The words are views into `s` and live no longer than its text. Only space and tab separate; an
  // ideographic space stays inside its word.
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t begin = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    // Trailing blanks bring the scan to the end with i equal to begin; without this test they
    // would add an empty word.
    if (i > begin) words.push_back(s.substr(begin, i - begin));
  }
  return words;
}

bool IsPositionWord(std::string_view w) {
  return tv::text::EqualsIgnoreCase(w, "left") || tv::text::EqualsIgnoreCase(w, "center") ||
         tv::text::EqualsIgnoreCase(w, "centre") || tv::text::EqualsIgnoreCase(w, "right");
}

// "@SHOW id [expression] [at left|center|right] [with ...]", "@HIDE id [with ...]"
CommandKeyword ApplyPortrait(std::string_view arg, CommandTarget& t, bool hide) {
  PortraitChange change;
  change.hide = hide;
  // The transition comes off first, so that its words are not taken for an expression or a
  // position.
  std::vector<std::string_view> words = Words(SplitTransition(arg, change.transition));
  // Nothing has reached the pending line yet, so a command without an id leaves it as it was.
  if (words.empty()) return CommandKeyword::CommandMalformed;
  change.characterId.assign(words[0]);
  // For @HIDE the loop does not run, and words after the id are ignored.
  for (std::size_t i = 1; i < words.size() && !hide; ++i) {
    // The word after "at" is taken as the position whatever it says. An "at" with nothing behind
    // it falls through and can become the expression.
    if (tv::text::EqualsIgnoreCase(words[i], "at") && i + 1 < words.size()) {
      change.position.assign(words[++i]);
    } else if (IsPositionWord(words[i]) && i + 1 == words.size() && !change.expression.empty()) {
      // A bare position word counts only as the last word and after an expression: "sylvie happy
      // left" gives expression "happy" and position "left", while "sylvie left" gives expression
      // "left".
      change.position.assign(words[i]);
    } else if (change.expression.empty()) {
      change.expression.assign(words[i]);
    }
  }
  // Changes add up in written order, so several @SHOW and @HIDE commands can wait for the same
  // line.
  t.pending.portraits.push_back(std::move(change));
  t.hasPending = true;
  return hide ? CommandKeyword::Hide : CommandKeyword::Show;
}

void RecordPortrait(const CommandView& v, std::string* value, std::string* label) {
  if (v.pending.portraits.empty()) return;
  *value = v.pending.portraits.back().characterId;
  *label = v.pending.portraits.back().expression;
}

// "@CHAR id 名字 color=#c8ffc8 portrait=sylvie": the words without "=" are the name
CommandKeyword ApplyCharacter(std::string_view arg, CommandTarget& t) {
  std::vector<std::string_view> words = Words(arg);
  if (words.empty()) return CommandKeyword::CommandMalformed;
  CharacterEntry c;
  c.characterId.assign(words[0]);
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string_view w = words[i];
    std::size_t eq = w.find('=');
    // A word without "=" gets an empty key, which matches no known key and so falls to the name. A
    // word with an unknown key goes there whole.
    std::string_view key = eq == std::string_view::npos ? std::string_view{} : w.substr(0, eq);
    if (tv::text::EqualsIgnoreCase(key, "color") || tv::text::EqualsIgnoreCase(key, "colour")) {
      c.color.assign(w.substr(eq + 1));
    } else if (tv::text::EqualsIgnoreCase(key, "portrait")) {
      c.portraitId.assign(w.substr(eq + 1));
    } else {
      // Name parts are joined by one space, however many stood between them in the script.
      if (!c.displayName.empty()) c.displayName += ' ';
      c.displayName.append(w);
    }
  }
  // The entry must go to the back: ScriptReader writes the script line number into the last
  // element after the command returns. A repeated id adds a second entry.
  t.definitions.characters.push_back(std::move(c));
  return CommandKeyword::Char;
}

// A number of seconds: digits with at most one '.', nothing else
bool ReadSeconds(std::string_view s, float& out) {
  // Twelve characters at most keep the value well within float range, so std::stof below cannot
  // throw for its size.
  if (s.empty() || s.size() > 12) return false;
  bool dot = false;
  bool digit = false;
  for (char ch : s) {
    if (ch == '.' && !dot) {
      dot = true;
    } else if (ch >= '0' && ch <= '9') {
      digit = true;
    } else {
      // Signs, exponents and a second '.' end up here, so "-1" and "1e3" are refused.
      return false;
    }
  }
  // A lone "." passes the loop but has no digit, and std::stof would throw on it.
  if (!digit) return false;
  out = std::stof(std::string(s));
  return true;
}

// "#RRGGBB", "#RRGGBBAA" or a few names, as 0xRRGGBBAA
bool ReadColor(std::string_view s, std::uint32_t& out) {
  if (tv::text::EqualsIgnoreCase(s, "black")) return out = 0x000000FF, true;
  if (tv::text::EqualsIgnoreCase(s, "white")) return out = 0xFFFFFFFF, true;
  // The lengths include the '#': six digits without alpha, eight with it.
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  std::uint32_t v = 0;
  for (char ch : s.substr(1)) {
    int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  // Six digits move up one byte to make room for full alpha: "#102030" becomes 0x102030FF. Eight
  // digits already fill the 32 bits.
  out = s.size() == 7 ? (v << 8) | 0xFF : v;
  return true;
}

// The words after "with": a kind, then optionally seconds and (fade) a colour
bool ReadTransition(std::string_view spec, StageTransition& out) {
  std::vector<std::string_view> words = Words(spec);
  if (words.empty() || words.size() > 3) return false;
  // Read into a local, so `out` changes only when the whole specification is valid.
  StageTransition t;
  if (tv::text::EqualsIgnoreCase(words[0], "cut")) {
    t.kind = StageTransition::Kind::Cut;
    if (words.size() > 1) return false;
  } else if (tv::text::EqualsIgnoreCase(words[0], "dissolve")) {
    t.kind = StageTransition::Kind::Dissolve;
    t.seconds = 0.5f;
  } else if (tv::text::EqualsIgnoreCase(words[0], "fade")) {
    t.kind = StageTransition::Kind::Fade;
    t.seconds = 1.0f;
  } else {
    return false;
  }
  // The seconds replace the default of the kind. A colour must come third, after them: "fade 2
  // white" is read, "fade white" fails because "white" is no number.
  if (words.size() > 1 && !ReadSeconds(words[1], t.seconds)) return false;
  if (words.size() > 2 && (t.kind != StageTransition::Kind::Fade || !ReadColor(words[2], t.color))) return false;
  out = t;
  return true;
}

// Row order does not affect matching, since the longest word wins. An apply function may return a
// keyword other than its row's, such as ChoiceWithoutArrow; ParseCommand then does not mark the
// line as pending.
const StoryCommand Table[] = {
    {CommandKeyword::Bg, "@BG", true,
     [](std::string_view arg, CommandTarget& t) {
       // SplitTransition leaves its output alone when there is no valid "with", so without this
       // reset a second @BG would inherit the transition of the first.
       t.pending.backgroundTransition = {};
       t.pending.backgroundId.assign(SplitTransition(arg, t.pending.backgroundTransition));
       return CommandKeyword::Bg;
     },
     [](const CommandView& v, std::string* value, std::string*) { *value = v.pending.backgroundId; }},
    PendingId<&LineStage::bgmId, CommandKeyword::Bgm>("@BGM"),
    PendingId<&LineStage::ambId, CommandKeyword::Amb>("@AMB"),
    PendingId<&LineStage::sfxId, CommandKeyword::Sfx>("@SFX"),
    {CommandKeyword::Clear, "@CLEAR", true,
     [](std::string_view arg, CommandTarget& t) {
       t.pending.clearCharacters = true;
       t.pending.clearTransition = {};
       SplitTransition(arg, t.pending.clearTransition);
       return CommandKeyword::Clear;
     },
     NoRecord},
    {CommandKeyword::Next, "@NEXT", false,
     [](std::string_view arg, CommandTarget& t) {
       // The same field that NEXT in the header fills; the last one written wins.
       t.node.nextNodeId.assign(arg);
       return CommandKeyword::Next;
     },
     [](const CommandView& v, std::string* value, std::string*) { *value = v.node.nextNodeId; }},
    {CommandKeyword::Choice, "@CHOICE", true,
     [](std::string_view arg, CommandTarget& t) {
       std::size_t arrow = arg.find("->");
       if (arrow == std::string_view::npos) return CommandKeyword::ChoiceWithoutArrow;
       // ParseChoice trims the target but stores the text as given, hence the trim here.
       t.pending.choices.push_back(ParseChoice(TrimScriptText(arg.substr(0, arrow)), arg.substr(arrow + 2)));
       return CommandKeyword::Choice;
     },
     [](const CommandView& v, std::string* value, std::string* label) {
       *value = v.pending.choices.back().targetNodeId;
       *label = v.pending.choices.back().text;
     }},
    PendingId<&LineStage::voiceId, CommandKeyword::Voice>("@VOICE"),
    {CommandKeyword::Set, "@SET", false,
     [](std::string_view arg, CommandTarget& t) {
       ParsedSet parsed = ParseSet(arg);
       if (!parsed.set) return CommandKeyword::SetMalformed;
       // No flush here: stage changes written above stay pending for the dialogue line.
       AddNodeCommand(t.node, VNNodeCommand::Kind::Set).set = std::move(*parsed.set);
       return CommandKeyword::Set;
     },
     NoRecord},
    {CommandKeyword::Jump, "@JUMP", false,
     [](std::string_view arg, CommandTarget& t) {
       AddNodeCommand(t.node, VNNodeCommand::Kind::Jump).targetNodeId.assign(arg);
       return CommandKeyword::Jump;
     },
     [](const CommandView& v, std::string* value, std::string*) { *value = v.node.commands.back().targetNodeId; }},
    {CommandKeyword::If, "@IF", false,
     [](std::string_view arg, CommandTarget& t) {
       std::size_t arrow = arg.find("->");
       if (arrow == std::string_view::npos) {
         // The block form: what follows up to @ELSE or @END plays only when it holds
         OpenIfBlock open;
         // Flushed before the Block command is added, so changes written above the @IF do not
         // depend on its condition. The index is kept so that CloseOpenBlocks can give them back
         // to their line if the block is never closed.
         open.ifStage = FlushPendingStage(t);
         if (t.blocks.size() >= MaxIfBlockDepth) {
           // Too deep: no Block command is added, but the entry is still pushed, so that its @ELSE
           // and @END pair with it and not with the enclosing block.
           open.dead = true;
         } else {
           // Taken after the flush and before the add, so it is the index of the Block command
           // itself.
           open.blockCommand = static_cast<std::uint32_t>(t.node.commands.size());
           AddNodeCommand(t.node, VNNodeCommand::Kind::Block).condition = ParseCondition(arg);
         }
         t.blocks.push_back(open);
         return CommandKeyword::IfBlock;
       }
       VNNodeCommand& c = AddNodeCommand(t.node, VNNodeCommand::Kind::If);
       c.condition = ParseCondition(TrimScriptText(arg.substr(0, arrow)));
       c.targetNodeId.assign(TrimScriptText(arg.substr(arrow + 2)));
       return CommandKeyword::If;
     },
     [](const CommandView& v, std::string* value, std::string*) {
       if (!v.node.commands.empty()) *value = v.node.commands.back().targetNodeId;
     }},
    {CommandKeyword::Else, "@ELSE", false,
     [](std::string_view, CommandTarget& t) {
       if (t.blocks.empty() || t.blocks.back().hasElse) return CommandKeyword::BlockUnmatched;
       OpenIfBlock& open = t.blocks.back();
       // Set before the dead test, so a second @ELSE is unmatched in a dead block as well.
       open.hasElse = true;
       if (open.dead) return CommandKeyword::Else;
       // Changes still waiting at the end of the first branch become a command in that branch,
       // ahead of the Else.
       open.elseStage = FlushPendingStage(t);
       open.elseCommand = static_cast<std::uint32_t>(t.node.commands.size());
       AddNodeCommand(t.node, VNNodeCommand::Kind::Else);
       PointPastHere(t.node, t.node.commands[open.blockCommand]);
       return CommandKeyword::Else;
     },
     NoRecord},
    {CommandKeyword::End, "@END", false,
     [](std::string_view, CommandTarget& t) {
       if (t.blocks.empty()) return CommandKeyword::BlockUnmatched;
       OpenIfBlock open = t.blocks.back();
       t.blocks.pop_back();
       if (open.dead) return CommandKeyword::End;
       FlushPendingStage(t);
       // With an @ELSE the Block already points at the second branch, so only the Else still needs
       // its way out. The flush comes first so that the target lies past the Stage command too.
       PointPastHere(t.node, t.node.commands[open.hasElse ? open.elseCommand : open.blockCommand]);
       return CommandKeyword::End;
     },
     NoRecord},
    {CommandKeyword::Char, "@CHAR", false, ApplyCharacter,
     [](const CommandView& v, std::string* value, std::string* label) {
       // A malformed @CHAR adds no entry, so the list can still be empty, and back() needs an
       // element.
       if (v.definitions.characters.empty()) return;
       *value = v.definitions.characters.back().characterId;
       *label = v.definitions.characters.back().displayName;
     },
     true},
    {CommandKeyword::Show, "@SHOW", true,
     [](std::string_view arg, CommandTarget& t) { return ApplyPortrait(arg, t, false); }, RecordPortrait},
    {CommandKeyword::Hide, "@HIDE", true,
     [](std::string_view arg, CommandTarget& t) { return ApplyPortrait(arg, t, true); }, RecordPortrait},
    {CommandKeyword::Wait, "@WAIT", false,
     [](std::string_view arg, CommandTarget& t) {
       float seconds = 0;
       if (!ReadSeconds(arg, seconds)) return CommandKeyword::CommandMalformed;
       // Puts the changes written above ahead of the wait instead of with the line after it. The
       // argument is checked first, so a malformed @WAIT flushes nothing.
       FlushPendingStage(t);
       AddNodeCommand(t.node, VNNodeCommand::Kind::Wait).seconds = seconds;
       return CommandKeyword::Wait;
     },
     NoRecord},
    {CommandKeyword::Window, "@WINDOW", false,
     [](std::string_view arg, CommandTarget& t) {
       const bool hide = tv::text::EqualsIgnoreCase(arg, "hide");
       if (!hide && !tv::text::EqualsIgnoreCase(arg, "show")) return CommandKeyword::CommandMalformed;
       AddNodeCommand(t.node, VNNodeCommand::Kind::Window).show = !hide;
       return CommandKeyword::Window;
     },
     NoRecord},
    {CommandKeyword::Call, "@CALL", false,
     [](std::string_view arg, CommandTarget& t) {
       if (arg.empty()) return CommandKeyword::CommandMalformed;
       FlushPendingStage(t);
       AddNodeCommand(t.node, VNNodeCommand::Kind::Call).targetNodeId.assign(arg);
       return CommandKeyword::Call;
     },
     [](const CommandView& v, std::string* value, std::string*) { *value = v.node.commands.back().targetNodeId; }},
    {CommandKeyword::Return, "@RETURN", false,
     [](std::string_view, CommandTarget& t) {
       FlushPendingStage(t);
       AddNodeCommand(t.node, VNNodeCommand::Kind::Return);
       return CommandKeyword::Return;
     },
     NoRecord},
    {CommandKeyword::Ending, "@ENDING", false,
     [](std::string_view arg, CommandTarget& t) {
       // The argument is kept in targetNodeId, and the record function hands it out as the label,
       // not the value.
       AddNodeCommand(t.node, VNNodeCommand::Kind::Ending).targetNodeId.assign(arg);
       return CommandKeyword::Ending;
     },
     [](const CommandView& v, std::string*, std::string* label) { *label = v.node.commands.back().targetNodeId; }},
};

}  // namespace

std::string_view StoryCommand::Argument(std::string_view line) const {
  // Expects a line that this row matched; substr throws when the line is shorter than the word.
  // "@bg  park" gives "park".
  return TrimScriptText(line.substr(word.size()));
}

std::span<const StoryCommand> StoryCommands() { return Table; }

const StoryCommand* MatchStoryCommand(std::string_view line) {
  if (line.size() < 2) return nullptr;
  // Every word is '@' and ASCII letters: the letter after '@' rules out most rows at once
  auto fold = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
  const char second = fold(line[1]);
  const StoryCommand* best = nullptr;
  for (const StoryCommand& c : Table) {
    if (fold(c.word[1]) != second) continue;
    // The longest match wins because some words begin others: "@bgm theme" starts with both "@BG"
    // and "@BGM", and "@ENDING" with "@END".
    if (tv::text::StartsWithIgnoreCase(line, c.word) && (!best || c.word.size() > best->word.size())) best = &c;
  }
  return best;
}

const StoryCommand* FindStoryCommand(CommandKeyword keyword) {
  for (const StoryCommand& c : Table) {
    if (c.keyword == keyword) return &c;
  }
  // Outcomes without a row of their own, such as Unknown or IfBlock, end here.
  return nullptr;
}

std::string_view SplitTransition(std::string_view argument, StageTransition& transition) {
  // The last "with" that starts the argument or follows white space
  for (std::size_t at = argument.size(); at-- > 0;) {
    if (!tv::text::StartsWithIgnoreCase(argument.substr(at), "with")) continue;
    if (at > 0 && argument[at - 1] != ' ' && argument[at - 1] != '\t') continue;
    // "with" must be a whole word, so "without" does not count.
    if (at + 4 < argument.size() && argument[at + 4] != ' ' && argument[at + 4] != '\t') continue;
    StageTransition read;
    // An unreadable specification ends the search and keeps the argument whole: "room with view"
    // stays a complete id, and `transition` is untouched.
    if (!ReadTransition(argument.substr(at + 4), read)) return argument;
    transition = read;
    return TrimScriptText(argument.substr(0, at));
  }
  return argument;
}

int FlushPendingStage(CommandTarget& t) {
  LineStage stage = LineStage::Of(std::move(t.pending));
  // Choices and the voice belong to the dialogue line that takes them
  LineStage kept;
  ForEachStageField([&](const auto& field) {
    // The exchange empties these fields in `stage`, so the test below sees only what can move into
    // a command.
    if (field.staysWithLine) kept.*field.member = std::exchange(stage.*field.member, {});
  });
  int added = -1;
  if (!stage.empty()) {
    // The index the new command will get; -1 tells the caller that nothing was added.
    added = static_cast<int>(t.node.commands.size());
    AddNodeCommand(t.node, VNNodeCommand::Kind::Stage).stage = std::move(stage);
  }
  t.hasPending = !kept.empty();
  // Writes back only the kept fields and clears the others: with a background and a voice pending,
  // @WAIT moves the background into a Stage command and leaves the voice for the next line.
  std::move(kept).ApplyTo(t.pending);
  return added;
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
