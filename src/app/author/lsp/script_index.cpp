/*
 * Turns the parser's line records into tokens that say which name stands at which bytes of which
 * line. BuildScriptIndex analyses a copy of the text, runs an Indexer over the line records and
 * then over the @CHAR definitions, and sorts the result by line. The Indexer finds the parsed
 * values again in the raw line, because a token's place is measured from a view into that line.
 * ScriptIndex::At and ScriptToken::SameName then answer which token is under a position and which
 * tokens name the same thing.
 */
#include "app/author/lsp/script_index.hpp"

#include <algorithm>

#include "engine/text/utf8.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen::app::lsp {

namespace {

// A code point that may stand inside a variable name
bool IsNameChar(char32_t cp) {
  // The leading "a" lets a digit pass, which a variable name may hold but not start with: 7 is
  // tested as "a7".
  std::string s = "a";
  tv::text::AppendUtf8(s, cp);
  return IsVariableName(s);
}

// Tells whether the code point ending just before `at` belongs to a name. It steps back over UTF-8
// continuation bytes (10xxxxxx) to the lead byte, since decoding from the middle of a character
// would give a wrong answer.
bool NameCharBefore(std::string_view s, std::size_t at) {
  if (at == 0) return false;
  std::size_t i = at - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  std::size_t j = i;
  return IsNameChar(tv::text::DecodeNext(s, j));
}

bool NameCharAt(std::string_view s, std::size_t at) {
  if (at >= s.size()) return false;
  return IsNameChar(tv::text::DecodeNext(s, at));
}

// Works on one current line at a time: line_ and raw_ must be set together before any Add, which
// takes both from here. Values in a ScriptLineRecord come from the analysis, not from raw_, so
// they serve only to search the line and are never passed to Add as the part.
class Indexer {
 public:
  Indexer(const LineIndex& lines, std::vector<ScriptToken>& out) : lines_(lines), out_(out) {}

  void Record(const ScriptLineRecord& r) {
    // The parser counts lines from 1, tokens from 0.
    line_ = static_cast<int>(r.number) - 1;
    raw_ = lines_.Line(line_);
    base_ = TrimmedOffset(raw_);
    std::string_view t = raw_.substr(base_);
    t = t.substr(0, TrimScriptText(t).size());
    switch (r.kind) {
      case ScriptLineKind::Header:
        Header(t);
        break;
      case ScriptLineKind::Command:
        Command(r, t);
        break;
      case ScriptLineKind::Dialogue:
        Dialogue(t);
        break;
      case ScriptLineKind::Blank:
      case ScriptLineKind::Comment:
        break;
    }
  }

 private:
  // A token over `part`, a view into the current line
  void Add(TokenKind kind, std::string_view part, CommandKeyword keyword = CommandKeyword::Unknown,
           std::string character = {}) {
    // Trimming here lets callers pass loose pieces, and an empty piece, such as a failed Leading,
    // adds nothing. In "  @JUMP  cave" the name begins at byte 9 and ends at 13, the end being
    // exclusive.
    part = TrimScriptText(part);
    if (part.empty()) return;
    ScriptToken& t = out_.emplace_back();
    t.kind = kind;
    t.name.assign(part);
    t.line = line_;
    t.begin = static_cast<std::size_t>(part.data() - raw_.data());
    t.end = t.begin + part.size();
    t.keyword = keyword;
    t.character = std::move(character);
  }

  void Header(std::string_view t) {
    std::string_view rest = t.substr(5);  // "#NODE"
    // "#NODE cave|Title|NEXT ruins" gives a definition of cave from field 1 and a reference to
    // ruins from field 3; field 2 is passed over, even if it begins with NEXT.
    for (int field = 1;; ++field) {
      std::size_t bar = rest.find('|');
      std::string_view piece = TrimScriptText(rest.substr(0, bar));
      if (field == 1) {
        Add(TokenKind::NodeDefinition, piece);
      } else if (field >= 3 && tv::text::StartsWithIgnoreCase(piece, "NEXT")) {
        Add(TokenKind::NodeReference, piece.substr(4));
      }
      if (bar == std::string_view::npos) break;
      rest = rest.substr(bar + 1);
    }
  }

  void Command(const ScriptLineRecord& r, std::string_view t) {
    const StoryCommand* c = MatchStoryCommand(t);
    if (!c) return;
    std::string_view arg = c->Argument(t);
    // Choice and If use arrow + 2 unchecked. They rely on the parser marking lines without an
    // arrow as ChoiceWithoutArrow or IfWithoutArrow, as npos + 2 would wrap round to 1.
    const std::size_t arrow = arg.find("->");
    switch (r.keyword) {
      case CommandKeyword::Next:
      case CommandKeyword::Jump:
      case CommandKeyword::Call:
        Add(TokenKind::NodeReference, arg, r.keyword);
        break;
      case CommandKeyword::Char:  // from the definitions (Definitions), also before any node
        break;
      case CommandKeyword::Show:
      case CommandKeyword::Hide: {
        std::string_view id = Leading(arg, r.value);
        Add(TokenKind::Character, id, r.keyword);
        if (!id.empty() && !r.label.empty()) {
          // The search for the expression starts after the id, so an expression spelled like the
          // id is not found on the id itself.
          std::string_view rest = arg.substr(id.size());
          if (std::size_t at = rest.find(r.label); at != std::string_view::npos) {
            Add(TokenKind::Expression, rest.substr(at, r.label.size()), r.keyword, std::string(r.value));
          }
        }
        break;
      }
      case CommandKeyword::IfBlock: {
        ParsedCondition parsed = ParseCondition(arg);
        if (parsed.condition) ConditionReads(*parsed.condition, arg);
        break;
      }
      case CommandKeyword::Choice: {
        Interpolated(arg.substr(0, arrow));
        std::string_view targetPart = arg.substr(arrow + 2);
        VNChoice choice = ParseChoice("", targetPart);
        std::size_t at = choice.targetNodeId.empty() ? 0 : targetPart.find(choice.targetNodeId);
        if (!choice.targetNodeId.empty() && at != std::string_view::npos) {
          Add(TokenKind::NodeReference, targetPart.substr(at, choice.targetNodeId.size()), r.keyword);
          // The condition is searched for only after the target: in "key if key > 0" the first key
          // is the node and the second the variable.
          targetPart = targetPart.substr(at + choice.targetNodeId.size());
        }
        if (choice.condition && choice.condition->condition) ConditionReads(*choice.condition->condition, targetPart);
        break;
      }
      case CommandKeyword::If: {
        std::string_view condition = arg.substr(0, arrow);
        ParsedCondition parsed = ParseCondition(TrimScriptText(condition));
        if (parsed.condition) ConditionReads(*parsed.condition, condition);
        Add(TokenKind::NodeReference, arg.substr(arrow + 2), r.keyword);
        break;
      }
      case CommandKeyword::Set: {
        ParsedSet parsed = ParseSet(arg);
        // The name is recorded only where it opens the argument, so that its place is certain.
        if (parsed.set && arg.starts_with(parsed.set->name)) {
          Add(TokenKind::VariableSet, arg.substr(0, parsed.set->name.size()), r.keyword);
        }
        break;
      }
      case CommandKeyword::Bg:
        // "@BG id with fade 1": the id is what the parser kept
        Add(TokenKind::Background, Leading(arg, r.value), r.keyword);
        break;
      case CommandKeyword::Bgm:
      case CommandKeyword::Amb:
        // For @BGM and @AMB "stop" is an instruction, not an audio id; @SFX and @VOICE below take
        // any argument as an id.
        if (!tv::text::EqualsIgnoreCase(arg, "stop")) Add(TokenKind::Audio, arg, r.keyword);
        break;
      case CommandKeyword::Sfx:
      case CommandKeyword::Voice:
        Add(TokenKind::Audio, arg, r.keyword);
        break;
      case CommandKeyword::Clear:
      case CommandKeyword::ChoiceWithoutArrow:
      case CommandKeyword::Unknown:
      case CommandKeyword::SetMalformed:
      case CommandKeyword::IfWithoutArrow:
      case CommandKeyword::Wait:
      case CommandKeyword::Window:
      case CommandKeyword::Return:
      case CommandKeyword::Else:
      case CommandKeyword::End:
      case CommandKeyword::Ending:
      case CommandKeyword::CommandMalformed:
      case CommandKeyword::BlockUnmatched:
        break;
    }
  }

  // The ids @CHAR defines, at their lines (the parser keeps them story-wide)
 public:
  void Definitions(const ScriptDefinitions& definitions) {
    for (const CharacterEntry& c : definitions.characters) {
      if (c.scriptLine == 0) continue;
      line_ = static_cast<int>(c.scriptLine) - 1;
      raw_ = lines_.Line(line_);
      std::string_view t = TrimScriptText(raw_);
      const StoryCommand* command = MatchStoryCommand(t);
      if (!command) continue;
      std::string_view arg = command->Argument(t);
      Add(TokenKind::CharacterDefinition, Leading(arg, c.characterId), CommandKeyword::Char);
    }
  }


 private:
  // The part of the argument that is the value the parser kept, when it stands first
  static std::string_view Leading(std::string_view arg, std::string_view value) {
    // Returns a view into arg, not value itself, because Add subtracts raw_.data() from it.
    return !value.empty() && arg.starts_with(value) ? arg.substr(0, value.size()) : std::string_view{};
  }

  void Dialogue(std::string_view t) {
    // find gives npos, the largest value, for a colon that is absent, so min picks the earlier of
    // the ASCII and full-width colons or the only one there.
    std::size_t colon = std::min(t.find(':'), t.find("："));
    // Done before the returns below, so that narration without a speaker still yields its variable
    // reads.
    Interpolated(t);
    if (colon == std::string_view::npos) return;
    std::string_view speaker = TrimScriptText(t.substr(0, colon));
    if (speaker.empty() || speaker == "旁白") return;
    std::size_t open = speaker.find('['), close = speaker.rfind(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
      Add(TokenKind::Character, speaker);
      return;
    }
    // "名字[,Left]": the name before the brackets is a character when the script defines one
    std::string_view name = TrimScriptText(speaker.substr(0, open));
    if (IsDefinedCharacter(name)) Add(TokenKind::Character, name);
    std::string_view items = speaker.substr(open + 1, close - open - 1);
    std::string_view id, expression;
    // Item 1 is the id and item 3 the expression: [amy,Left,smile] gives amy and smile. With fewer
    // than three items the expression stays empty and Add drops it.
    for (int item = 1;; ++item) {
      std::size_t comma = items.find(',');
      if (item == 1) id = TrimScriptText(items.substr(0, comma));
      if (item == 3) expression = items.substr(0, comma);
      if (comma == std::string_view::npos) break;
      items = items.substr(comma + 1);
    }
    Add(TokenKind::Character, id);
    if (!id.empty()) Add(TokenKind::Expression, expression, CommandKeyword::Unknown, std::string(id));
  }

  void Interpolated(std::string_view text) {
    ForEachInterpolatedName(text, [&](std::string_view name) { Add(TokenKind::VariableRead, name); });
  }

  // Every whole-word occurrence of the names the condition reads (quoted texts aside)
  void ConditionReads(const Condition& condition, std::string_view text) {
    std::vector<std::string> names;
    condition.ForEachRead([&](std::string_view name, const StoryValue*) { names.emplace_back(name); });
    for (const std::string& name : names) {
      // For hp in "hp < max_hp" the match at byte 0 is taken; the one at byte 9 is refused because
      // "_" stands before it.
      bool quoted = false;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (quoted || !text.substr(i).starts_with(name)) continue;
        if (NameCharBefore(text, i) || NameCharAt(text, i + name.size())) continue;
        Add(TokenKind::VariableRead, text.substr(i, name.size()), CommandKeyword::If);
        i += name.size() - 1;
      }
    }
  }

  bool IsDefinedCharacter(std::string_view name) const {
    if (name.empty() || !definitions_) return false;
    for (const CharacterEntry& c : definitions_->characters) {
      if (c.characterId == name) return true;
    }
    return false;
  }

 public:
  // Borrowed from the index being built, and set before the first Record: while it is null, no
  // name in front of brackets counts as a defined character.
  const ScriptDefinitions* definitions_ = nullptr;

 private:
  const LineIndex& lines_;
  std::vector<ScriptToken>& out_;
  int line_ = 0;
  std::string_view raw_;
  std::size_t base_ = 0;
};

}  // namespace

bool ScriptToken::SameName(const ScriptToken& other) const {
  if (name != other.name) return false;
  if (IsNode()) return other.IsNode();
  if (IsVariable()) return other.IsVariable();
  if (IsCharacter()) return other.IsCharacter();
  // Expressions belong to a character: "smile" of one speaker is not "smile" of another.
  if (kind == TokenKind::Expression) return other.kind == TokenKind::Expression && character == other.character;
  return kind == other.kind;
}

// Gives the first token on the line whose range contains the position, or null. The pointer leads
// into `tokens` and is good only while that vector is unchanged.
const ScriptToken* ScriptIndex::At(Position p, const LineIndex& lines) const {
  for (const ScriptToken& t : tokens) {
    if (t.line != p.line) continue;
    if (lines.RangeOf(t.line, t.begin, t.end).Contains(p)) return &t;
  }
  return nullptr;
}

std::size_t TrimmedOffset(std::string_view rawLine) {
  std::string_view t = TrimScriptText(rawLine);
  // A blank line gives its full size, so a substr from the offset is empty and still in range.
  return t.empty() ? rawLine.size() : static_cast<std::size_t>(t.data() - rawLine.data());
}

ScriptIndex BuildScriptIndex(std::string_view text, const LineIndex& lines, const std::string& startNodeId) {
  ScriptIndex index;
  // The copy must exist before AnalyzeScript runs, as the analysis keeps views into it. Being
  // shared, it stays at the same address when the index is moved or copied.
  index.text = std::make_shared<const std::string>(text);
  index.analysis = AnalyzeScript(*index.text, startNodeId);
  Indexer indexer(lines, index.tokens);
  indexer.definitions_ = &index.analysis.definitions;
  for (const ScriptLineRecord& r : index.analysis.lines) indexer.Record(r);
  indexer.Definitions(index.analysis.definitions);
  // Definitions adds its tokens after those of every line, so they are sorted into place here.
  // Within a line the recording order stays, which need not be left to right: a dialogue's
  // variable reads come before its speaker.
  std::stable_sort(index.tokens.begin(), index.tokens.end(),
                   [](const ScriptToken& a, const ScriptToken& b) { return a.line < b.line; });
  return index;
}

}  // namespace tovalen::app::lsp
