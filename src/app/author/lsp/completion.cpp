// Completion: command words after "@" (from the story command table), node ids where a
// node is named, characters, positions and expressions in a speaker's brackets,
// backgrounds and audio ids from the game's registries and resources folder, and
// variable names in @SET, @IF, choice conditions and {…}.
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/author/lsp/features.hpp"
#include "engine/text/utf8.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app::lsp {

namespace {

// The protocol's completion item kinds
enum ItemKind { Variable = 6, Class = 7, Module = 9, Value = 12, Keyword = 14, File = 17, Reference = 18, Enum = 20 };

// Serves one request. The constructor cuts the line at the cursor, Run chooses a context from what
// stands before it, and the helpers set the word start and then add items from the script and, if
// loaded, the game. The state must outlive the object, as line_ and prefix_ are views into its
// document.
class Completer {
 public:
  Completer(const ScriptState& state, Position p) : state_(state), p_(p) {
    line_ = state.doc->lines.Line(p.line);
    // A position past the end of the line is pulled back to its end.
    prefixEnd_ = std::min(state.doc->lines.Offset(p) - state.doc->lines.LineStart(p.line), line_.size());
    prefix_ = line_.substr(0, prefixEnd_);
    // Null while no game is loaded; the lists then come from the script alone.
    story_ = state.game && state.game->game ? state.game->game->session.story : nullptr;
  }

  nlohmann::json Run() {
    const std::size_t start = TrimmedOffset(prefix_);
    // The clamp keeps substr from throwing. Only text up to the cursor is looked at, so what
    // follows it cannot change the context.
    std::string_view t = prefix_.substr(std::min(start, prefix_.size()));
    if (t.starts_with("@")) {
      Command(t);
    } else if (tv::text::StartsWithIgnoreCase(t, "#NODE")) {
      Header(t);
    } else if (!t.starts_with("//")) {
      Dialogue(t);
    }
    // A complete list lets the editor narrow it by itself as typing goes on. The items are moved
    // out, so Run works once per object.
    return {{"isIncomplete", false}, {"items", std::move(items_)}};
  }

 private:
  // The word being typed ends at the cursor and starts after `from` (a byte offset in
  // the line) and any white space
  void SetWordStart(std::size_t from) {
    wordStart_ = std::min(from, prefixEnd_);
    while (wordStart_ < prefixEnd_) {
      // Decodes on a copy of the offset, so wordStart_ passes a character only once it is known to
      // be white space.
      std::size_t next = wordStart_;
      if (!tv::text::IsUnicodeWhiteSpace(tv::text::DecodeNext(line_, next))) break;
      wordStart_ = next;
    }
  }
  // Holds only for a view into line_, such as a part of prefix_; a copied string would give a
  // meaningless offset.
  std::size_t OffsetOf(std::string_view part) const { return static_cast<std::size_t>(part.data() - line_.data()); }

  void Item(const std::string& label, int kind, const std::string& detail, std::string insert = {}) {
    // The first item with a label wins, so the order in which sources are read decides which kind
    // and detail are shown.
    if (label.empty() || !seen_.insert(label).second) return;
    // The edit covers the typed part of the word up to the cursor, so the choice replaces it
    // rather than being added to it. wordStart_ must be set before this.
    Range r = state_.doc->lines.RangeOf(p_.line, wordStart_, prefixEnd_);
    nlohmann::json item = {{"label", label}, {"kind", kind},
                           {"textEdit", {{"range", ToJson(r)}, {"newText", insert.empty() ? label : insert}}}};
    if (!detail.empty()) item["detail"] = detail;
    items_.push_back(std::move(item));
  }

  void Command(std::string_view t) {
    // Starts at 1 to step over the '@'.
    std::size_t word = 1;
    while (word < t.size() && !tv::text::IsUnicodeWhiteSpace(static_cast<unsigned char>(t[word]))) ++word;
    const StoryCommand* c = MatchStoryCommand(t);
    // With the cursor still touching the word, even a full "@BG" gets the whole table, as a longer
    // command may be meant. The edit begins at the '@', which the table's words include.
    if (word == t.size() || !c) {
      // Still typing the word: every command of the table
      SetWordStart(OffsetOf(t));
      for (const StoryCommand& cmd : StoryCommands()) {
        // The inserted text ends in a blank, so the argument can be typed at once.
        Item(std::string(cmd.word), Keyword, "story command", std::string(cmd.word) + " ");
      }
      return;
    }
    std::string_view arg = t.substr(c->word.size());
    const std::size_t arrow = arg.find("->");
    // By default all of the argument so far is the word, so an id with blanks in it is replaced
    // whole. Cases with several parts set a later start.
    SetWordStart(OffsetOf(arg));
    switch (c->keyword) {
      case CommandKeyword::Bg:
        Backgrounds();
        break;
      case CommandKeyword::Bgm:
      case CommandKeyword::Amb:
        // Added before the audio ids, so a file named "stop" cannot take its place.
        Item("stop", Keyword, "stops the channel");
        Audio();
        break;
      case CommandKeyword::Sfx:
      case CommandKeyword::Voice:
        Audio();
        break;
      case CommandKeyword::Next:
      case CommandKeyword::Jump:
      case CommandKeyword::Call:
        Nodes();
        break;
      case CommandKeyword::Show:
      case CommandKeyword::Hide:
        Portrait(arg);
        break;
      case CommandKeyword::Choice:
      case CommandKeyword::ChoiceWithoutArrow:
        // Before the arrow the player's text is being written, and there is nothing to offer.
        if (arrow == std::string_view::npos) break;
        // The 4 is the length of " if ". In " Go -> b if x" it is found at 8, so the search for
        // the variable starts at 12, the "x".
        if (std::size_t cond = arg.find(" if ", arrow); cond != std::string_view::npos) {
          SetWordStart(LastWordStart(arg, cond + 4));
          Variables();
        } else {
          SetWordStart(OffsetOf(arg) + arrow + 2);
          Nodes();
        }
        break;
      case CommandKeyword::If:
      case CommandKeyword::IfWithoutArrow:
        if (arrow == std::string_view::npos) {
          SetWordStart(LastWordStart(arg, 0));
          Variables();
        } else {
          // The 2 steps over the "->"; SetWordStart then skips the blanks after it.
          SetWordStart(OffsetOf(arg) + arrow + 2);
          Nodes();
        }
        break;
      case CommandKeyword::Set:
      case CommandKeyword::SetMalformed:
        // The name comes first; after it, an operator and a value
        if (TrimScriptText(arg).find_first_of("=+-") == std::string_view::npos) Variables();
        break;
      case CommandKeyword::Clear:
      case CommandKeyword::Unknown:
      case CommandKeyword::Char:  // a new id
      case CommandKeyword::Wait:
      case CommandKeyword::Window:
      case CommandKeyword::Return:
      case CommandKeyword::IfBlock:
      case CommandKeyword::Else:
      case CommandKeyword::End:
      case CommandKeyword::Ending:
      case CommandKeyword::CommandMalformed:
      case CommandKeyword::BlockUnmatched:
        break;
    }
  }

  // "@SHOW id [expression] [at left|center|right]": the id, then its expressions, then a slot
  void Portrait(std::string_view arg) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < arg.size()) {
      while (i < arg.size() && (arg[i] == ' ' || arg[i] == '\t')) ++i;
      std::size_t start = i;
      while (i < arg.size() && arg[i] != ' ' && arg[i] != '\t') ++i;
      if (i > start) words.push_back(arg.substr(start, i - start));
    }
    // No blank at the end means that the last word is still being typed.
    const bool typing = !arg.empty() && arg.back() != ' ' && arg.back() != '\t';
    // Counts finished words only. For "eve smi" it is 1, so the expressions of "eve" are offered;
    // for "eve at " it is 2 and the last one is "at", so the slots are.
    const std::size_t done = words.size() - (typing && !words.empty() ? 1 : 0);
    SetWordStart(typing && !words.empty() ? OffsetOf(words.back()) : prefixEnd_);
    if (done == 0) {
      Characters();
    } else if (tv::text::EqualsIgnoreCase(words[done - 1], "at")) {
      for (const char* word : {"left", "center", "right"}) Item(word, Enum, "portrait slot");
    } else if (done == 1) {
      Expressions(std::string(words[0]));
      Item("at", Keyword, "a slot follows");
    }
  }

  // The start of the last word of arg after `from`: after white space, '(' or '!'
  std::size_t LastWordStart(std::string_view arg, std::size_t from) const {
    std::size_t at = std::min(from, arg.size());
    for (std::size_t i = at; i < arg.size(); ++i) {
      const char c = arg[i];
      // Comparison signs end a word as well, so "gold>=lev" completes "lev" although no blank
      // stands before it.
      if (c == ' ' || c == '\t' || c == '(' || c == '!' || c == '<' || c == '>' || c == '=') at = i + 1;
    }
    return OffsetOf(arg) + at;
  }

  void Header(std::string_view t) {
    // Only the field at the cursor matters, which is what follows the last bar.
    std::size_t bar = t.rfind('|');
    if (bar == std::string_view::npos) return;
    std::string_view field = TrimScriptText(t.substr(bar + 1));
    if (!tv::text::StartsWithIgnoreCase(field, "NEXT") || field.size() < 4) return;
    // Trimming has removed the blank after "NEXT", so the start is set right behind the word and
    // SetWordStart skips up to the cursor.
    SetWordStart(OffsetOf(field) + 4);
    Nodes();
  }

  void Dialogue(std::string_view t) {
    // {NAME} in a text
    std::size_t open = t.rfind('{');
    // Only a brace not yet closed before the cursor counts, and a doubled "{{" is passed over.
    if (open != std::string_view::npos && t.find('}', open) == std::string_view::npos &&
        !(open > 0 && t[open - 1] == '{')) {
      SetWordStart(OffsetOf(t) + open + 1);
      Variables();
      return;
    }
    // npos is the largest value, so min gives the first colon of either width, or npos if there is
    // none. After a colon the speaker's part is over.
    const std::size_t colon = std::min(t.find(':'), t.find("："));
    if (colon != std::string_view::npos) return;
    std::size_t bracket = t.rfind('[');
    if (bracket == std::string_view::npos || t.find(']', bracket) != std::string_view::npos) return;
    std::string_view items = t.substr(bracket + 1);
    // The commas tell which field the cursor is in: id, slot, expression. "[eve, Left, sm" has
    // two, so it gets the expressions of "eve".
    const auto commas = std::count(items.begin(), items.end(), ',');
    SetWordStart(OffsetOf(t) + bracket + 1 + (commas ? items.rfind(',') + 1 : 0));
    if (commas == 0) {
      Characters();
    } else if (commas == 1) {
      for (const char* word : {"Left", "Center", "Right"}) Item(word, Enum, "portrait slot");
    } else if (commas == 2) {
      Expressions(std::string(TrimScriptText(items.substr(0, items.find(',')))));
    }
  }

  void Nodes() {
    for (const auto& entry : state_.index.analysis.nodes) {
      const VNNode& n = entry.value();
      Item(entry.key, Module, n.title == entry.key ? "node" : "node · " + n.title);
    }
  }

  void Variables() {
    for (const ScriptToken& t : state_.index.tokens) {
      if (t.IsVariable()) Item(t.name, Variable, "variable");
    }
  }

  void Characters() {
    // Definitions come before the game's tables, and names merely used come last, so the fullest
    // detail is the one kept.
    for (const CharacterEntry& c : state_.index.analysis.definitions.characters) {
      Item(c.characterId, Class, "character · " + (c.displayName.empty() ? c.characterId : c.displayName));
    }
    if (story_) {
      for (const CharacterEntry& c : story_->characterEntries) {
        Item(c.characterId, Class, "character · " + (c.displayName.empty() ? c.characterId : c.displayName));
      }
      for (const PortraitEntry& row : story_->portraitEntries) {
        Item(row.characterId, Class, "portrait · " + row.resourcePath);
      }
    }
    for (const ScriptToken& t : state_.index.tokens) {
      if (t.IsCharacter()) Item(t.name, Class, "character (used in the script)");
    }
  }

  void Expressions(const std::string& character) {
    if (story_) {
      for (const PortraitEntry& row : story_->portraitEntries) {
        if (row.characterId == character) Item(row.expression, Value, "expression · " + row.resourcePath);
      }
    }
    for (const ScriptToken& t : state_.index.tokens) {
      if (t.kind == TokenKind::Expression && t.character == character) Item(t.name, Value, "expression");
    }
  }

  void Backgrounds() {
    if (story_) {
      for (const BackgroundEntry& row : story_->backgroundEntries) {
        // Both the id and the path are offered for a background.
        Item(row.backgroundId, File, "background · " + row.resourcePath);
        Item(row.resourcePath, File, "background");
      }
      for (const CGEntry& row : story_->cgEntries) Item(row.cgId, File, "CG · " + row.resourcePath);
      for (const char* folder : {"Backgrounds", "CGs"}) ResourceFiles(folder, folder, "picture");
    }
    for (const ScriptToken& t : state_.index.tokens) {
      if (t.kind == TokenKind::Background) Item(t.name, File, "background (used in the script)");
    }
  }

  void Audio() {
    if (story_) {
      for (const AudioEntry& row : story_->bgmEntries) Item(row.audioId, File, "audio · " + row.resourcePath);
      // An id is looked up as Audio/<id> too
      ResourceFiles("Audio", "", "audio file");
    }
    for (const ScriptToken& t : state_.index.tokens) {
      if (t.kind == TokenKind::Audio) Item(t.name, File, "audio (used in the script)");
    }
  }

  // The files below resources/<folder> as ids (no extension), prefixed with `prefix/`
  void ResourceFiles(const std::string& folder, const std::string& prefix, const char* what) {
    namespace fs = std::filesystem;
    // Reads state_.game without a check, so call it only when story_ is set, which proves that a
    // game is loaded.
    const fs::path root = state_.game->game->session.resources->resourcesRoot() / folder;
    std::error_code ec;
    std::vector<std::string> ids;
    // Errors go to ec instead of being thrown, so a missing folder just gives no items.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      fs::path relative = it->path().lexically_relative(root);
      // Files that differ only in extension become one id, and Item keeps one of them.
      relative.replace_extension();
      // generic_string writes '/' on every platform: "a/room.png" below Backgrounds becomes
      // "Backgrounds/a/room".
      ids.push_back((prefix.empty() ? "" : prefix + "/") + relative.generic_string());
      if (ids.size() >= 2000) break;  // a resources folder is no file system to list
    }
    // Directory order is unspecified; sorting gives the list a steady order. The cap applies
    // before it, so in a larger folder the files listed are the first ones met.
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) Item(id, File, what);
  }

  const ScriptState& state_;
  Position p_;
  std::string_view line_;
  std::size_t prefixEnd_ = 0;
  std::string_view prefix_;
  // A byte offset in line_, never past prefixEnd_.
  std::size_t wordStart_ = 0;
  TovalenRovuvuDE* story_ = nullptr;
  std::set<std::string> seen_;
  nlohmann::json items_ = nlohmann::json::array();
};

}  // namespace

nlohmann::json CompleteAt(const ScriptState& state, Position p) { return Completer(state, p).Run(); }

}  // namespace tovalen::app::lsp
