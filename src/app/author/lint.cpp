// `tovalen lint SCRIPT [--game DIR] [--json]`: the script's own findings and the command.
#include "app/author/lint.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <unicode/uchar.h>

#include "app/author/lint_staging.hpp"
#include "app/author/lint_text_size.hpp"
#include "app/author/lint_translation.hpp"
#include "app/author/lint_variables.hpp"
#include "app/commands.hpp"
#include "engine/text/text_decode.hpp"
#include "engine/text/utf8.hpp"
#include "game/story/story_component.hpp"
#include "game/story/story_defaults.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen::app {

namespace {

constexpr const char* LintUsage =
    "usage: tovalen lint SCRIPT [--game DIR] [--json] [--publish]\n"
    "       tovalen lint --game DIR [--lang LANG] [--json] [--publish]   (the script that game loads)\n"
    "  --lang LANG  also check the game's translation GAME/translations/LANG.po\n";

// A script text in a message: quoted, long texts cut at 40 code points
std::string Quote(std::string_view s) {
  std::string out = "\"";
  std::size_t i = 0;
  for (int n = 0; i < s.size() && n < 40; ++n) tv::text::DecodeNext(s, i);
  out.append(s.substr(0, i));
  if (i < s.size()) out += "…";
  return out + "\"";
}

// The keyword of a command line: up to the first white space
std::string_view CommandWord(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t' && !line.substr(end).starts_with("\xE3\x80\x80")) {
    ++end;
  }
  return line.substr(0, end);
}

// "NEXT=c", "NEXT:c": the separator became part of the id
bool StartsWithSeparator(std::string_view id) {
  return id.starts_with("=") || id.starts_with(":") || id.starts_with("\xEF\xBC\x9A");
}

// How a command that did not read is written
std::string_view CommandForm(std::string_view word) {
  static constexpr std::pair<std::string_view, std::string_view> Forms[] = {
      {"@CHAR", "write \"@CHAR id 名字 color=#RRGGBB portrait=portrait_id\""},
      {"@SHOW", "write \"@SHOW id [expression] [at left|center|right] [with dissolve 0.3]\""},
      {"@HIDE", "write \"@HIDE id [with fade 0.5]\""},
      {"@WAIT", "write \"@WAIT seconds\" (a number such as 1.5)"},
      {"@WINDOW", "write \"@WINDOW hide\" or \"@WINDOW show\""},
      {"@CALL", "write \"@CALL node\""},
  };
  for (auto [w, form] : Forms) {
    if (tv::text::EqualsIgnoreCase(word, w)) return form;
  }
  return "see docs/story-script.md";
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Longer speaker names than this are rarely names
constexpr int LongestLikelySpeakerName = 8;

// A speaker part that reads like a sentence: longer than a name, with punctuation or
// spaces in it, or followed by a quotation ("他只说了一句话：“明天见。”", the way prose
// introduces speech). The player-name placeholder, the middle dots of transcribed
// foreign names and a closing annotation ("林知夏（短信）") do not count.
bool LooksLikeNarration(std::string name, std::string_view line, const std::string& playerToken) {
  for (std::size_t at; !playerToken.empty() && (at = name.find(playerToken)) != std::string::npos;) {
    name.replace(at, playerToken.size(), "P");
  }
  for (auto [open, close] : {std::pair{"（", "）"}, std::pair{"(", ")"}}) {
    std::size_t at = name.rfind(open);
    if (at != std::string::npos && at > 0 && name.ends_with(close)) name = std::string(TrimScriptText(name.substr(0, at)));
  }
  std::size_t colon = std::min(line.find(':'), line.find("：")), next = colon;
  if (colon != std::string::npos) {
    next += line[colon] == ':' ? 1 : 3;
    std::string_view after = TrimScriptText(line.substr(next));
    for (const char* quote : {"“", "「", "『", "\"", "‘"}) {
      if (after.starts_with(quote)) return true;
    }
  }
  int count = 0;
  for (std::size_t i = 0; i < name.size();) {
    char32_t cp = tv::text::DecodeNext(name, i);
    ++count;
    if (cp == U'\u00B7' || cp == U'\u30FB') continue;
    if (u_ispunct(static_cast<UChar32>(cp)) || u_isUWhiteSpace(static_cast<UChar32>(cp))) return true;
  }
  return count > LongestLikelySpeakerName;
}

class ScriptLinter {
 public:
  ScriptLinter(const StoryAnalysis& a, const std::string& file) : a_(a), file_(file) {}

  std::vector<LintFinding> Run() {
    if (a_.nodes.empty()) {
      Warn(0, "no-nodes", "the script has no nodes: the game has nothing to play");
      return std::move(out_);
    }
    for (const ScriptLineRecord& r : a_.lines) LineChecks(r);
    NodeChecks();
    GraphChecks();
    LintStoryVariables(a_, file_, out_);
    LintStaging(a_, file_, out_);
    LintShownTextSize(a_, file_, out_);
    return std::move(out_);
  }

 private:
  void Add(std::size_t line, LintSeverity severity, const char* code, std::string message) {
    out_.push_back(LintFinding{file_, line, severity, code, std::move(message)});
  }
  void Warn(std::size_t line, const char* code, std::string message) {
    Add(line, LintSeverity::Warning, code, std::move(message));
  }

  void LineChecks(const ScriptLineRecord& r) {
    switch (r.kind) {
      case ScriptLineKind::Header:
        if (r.value.empty()) Warn(r.number, "empty-node-id", "node header with an empty id: no choice or NEXT can name it");
        if (StartsWithSeparator(r.next)) {
          Warn(r.number, "next-with-separator",
               "NEXT written with a separator: the next node is read as " + Quote(r.next) + " (write \"NEXT " +
                   std::string(TrimScriptText(r.next.substr(r.next.starts_with("=") || r.next.starts_with(":") ? 1 : 3))) +
                   "\")");
        }
        break;
      case ScriptLineKind::Command:
        CommandChecks(r);
        break;
      case ScriptLineKind::Dialogue:
        SpeakerChecks(r);
        break;
      case ScriptLineKind::Blank:
      case ScriptLineKind::Comment:
        break;
    }
  }

  void CommandChecks(const ScriptLineRecord& r) {
    switch (r.keyword) {
      case CommandKeyword::Unknown:
        Warn(r.number, "unknown-command",
             "unknown command " + Quote(CommandWord(r.text)) +
                 ": the line is ignored (commands: " + StoryCommandWords() + ")");
        break;
      case CommandKeyword::ChoiceWithoutArrow: {
        std::string hint = tv::text::Contains(r.text, "→") || tv::text::Contains(r.text, "－>") ||
                                   tv::text::Contains(r.text, "—>")
                               ? " (only the ASCII \"->\" is the arrow)"
                               : "";
        Warn(r.number, "choice-without-arrow",
             "@CHOICE without \"->\": the choice is ignored; write \"@CHOICE text -> node\"" + hint);
        break;
      }
      case CommandKeyword::Bgm:
        // "@BGmorning": the first match is "@BGM", so the rest after four letters is music
        if (r.text.size() > 4 && IsAsciiLetter(r.text[4])) {
          Warn(r.number, "bg-read-as-bgm",
               Quote(r.text) + " is read as @BGM with the music id " + Quote(r.value) +
                   "; put a space after the keyword (\"@BG " + std::string(TrimScriptText(r.text.substr(3))) +
                   "\" for a background)");
        }
        break;
      case CommandKeyword::Next:
        if (StartsWithSeparator(r.value)) {
          Warn(r.number, "next-with-separator",
               "@NEXT written with a separator: the next node is read as " + Quote(r.value));
        }
        break;
      case CommandKeyword::CommandMalformed:
        Warn(r.number, "bad-command", Quote(r.text) + " is ignored: " + std::string(CommandForm(CommandWord(r.text))));
        break;
      case CommandKeyword::BlockUnmatched:
        Warn(r.number, "block-without-if",
             Quote(CommandWord(r.text)) + " without an open @IF block in this node (or a second @ELSE): the line is ignored");
        break;
      case CommandKeyword::Clear:
      case CommandKeyword::Amb:
      case CommandKeyword::Sfx:
      case CommandKeyword::Bg:
      case CommandKeyword::Choice:
      case CommandKeyword::Voice:
      case CommandKeyword::Char:
      case CommandKeyword::Show:
      case CommandKeyword::Hide:
      case CommandKeyword::Wait:
      case CommandKeyword::Window:
      case CommandKeyword::Call:
      case CommandKeyword::Return:
      case CommandKeyword::IfBlock:
      case CommandKeyword::Else:
      case CommandKeyword::End:
      case CommandKeyword::Ending:
        break;
      // Variables, conditions and jumps: lint_variables.cpp
      case CommandKeyword::Set:
      case CommandKeyword::Jump:
      case CommandKeyword::If:
      case CommandKeyword::SetMalformed:
      case CommandKeyword::IfWithoutArrow:
        break;
    }
    if (r.dropped) {
      std::string where = r.droppedBy ? "the header at line " + std::to_string(r.droppedBy) : "the end of the script";
      Warn(r.number, "dropped-command",
           Quote(r.text) + " is dropped: no dialogue line follows it before " + where);
    }
  }

  void SpeakerChecks(const ScriptLineRecord& r) {
    const std::string name(r.label);
    const std::string id(r.value);
    if (name.empty()) return;
    bool bare = name == id;  // no bracket pair: name and id are the whole speaker part
    // Brackets of either width are a portrait mark gone wrong, reported below
    const bool brackets = name.find('[') != std::string::npos || name.find(']') != std::string::npos ||
                          tv::text::Contains(name, "［") || tv::text::Contains(name, "］");
    if (bare && !brackets && LooksLikeNarration(name, r.text, playerNameToken_)) {
      Warn(r.number, "colon-narration",
           "the colon makes this line dialogue spoken by " + Quote(name) +
               "; for narration that contains a colon write \"旁白：\" before it");
      return;
    }
    if (bare && (name.find('[') != std::string::npos || name.find(']') != std::string::npos)) {
      Warn(r.number, "unpaired-speaker-brackets",
           "speaker " + Quote(name) +
               " has brackets that do not form a pair: the whole text is the name and the portrait id");
    } else if (bare && (tv::text::Contains(name, "［") || tv::text::Contains(name, "］"))) {
      Warn(r.number, "unpaired-speaker-brackets",
           "speaker " + Quote(name) + " uses full-width brackets, which do not mark a portrait id; use \"[\" and \"]\"");
    } else if (!bare && tv::text::Contains(id, "，")) {
      Warn(r.number, "unpaired-speaker-brackets",
           "portrait id " + Quote(id) + " contains a full-width comma; items in the brackets are separated by \",\"");
    }
  }

  void NodeChecks() {
    for (const NodeBlock& b : a_.blocks) {
      if (!b.live) {
        std::string lost = std::to_string(b.lineNumbers.size()) + (b.lineNumbers.size() == 1 ? " line" : " lines");
        if (b.automatic) {
          Warn(b.replacedAt, "duplicate-node",
               "header \"prologue\" replaces the automatic node for the lines before the first header (from line " +
                   std::to_string(b.firstLine) + "): its " + lost + " are lost");
        } else {
          Warn(b.replacedAt, "duplicate-node",
               "node " + Quote(b.id) + " is defined again: the block at line " + std::to_string(b.header) + " (" +
                   lost + ") is lost");
        }
      } else if (b.lineNumbers.empty() && !HasNodeCommands(b)) {
        Warn(b.firstLine, "node-without-lines",
             (b.automatic ? std::string("the automatic node \"prologue\" (commands before the first header)")
                          : "node " + Quote(b.id)) +
                 " has no lines: entering it shows nothing and the next advance leaves it");
      }
    }
  }

  // A node of commands alone routes the story; it is no empty node
  bool HasNodeCommands(const NodeBlock& b) const {
    const VNNode* n = a_.nodes.Find(b.id);
    return n && !n->commands.empty();
  }

  void GraphChecks() {
    if (a_.startNode != a_.startNodeId) {
      Add(0, LintSeverity::Info, "start-node",
          "start node " + Quote(a_.startNodeId) + " names no node: a new game starts at the first node " +
              Quote(a_.firstNode));
    }
    for (const StoryEdge& e : a_.edges) {
      if (!e.fallback) continue;
      std::string what = e.choice ? "choice " + Quote(e.label) : e.jump ? std::string("the jump") : std::string("the next node");
      std::string target = e.target.empty() ? " has an empty target" : " " + Quote(e.target) + " names no node";
      if (e.choice && !e.target.empty()) target = " leads to " + Quote(e.target) + ", which names no node";
      Warn(e.line, "missing-target", what + target + ": the first node " + Quote(e.to) + " starts instead");
    }
    for (const auto& entry : a_.nodes) {
      const NodeBlock* b = a_.BlockOf(entry.key);
      std::size_t line = b ? b->firstLine : 0;
      if (!a_.reachable.contains(entry.key)) {
        Warn(line, "unreachable-node", "node " + Quote(entry.key) + " cannot be reached from the start node " +
                                           Quote(a_.startNode));
        continue;
      }
      const VNNode& node = entry.value();
      if (!a_.ends.contains(entry.key)) continue;
      Add(line, LintSeverity::Info, "story-end", "the story ends after node " + Quote(entry.key));
      if (!node.lines.empty() && !node.lines.back().choices.empty() && b && !b->lineNumbers.empty()) {
        Warn(b->lineNumbers.back(), "choice-passes-to-end",
             "this choice is the last line of node " + Quote(entry.key) +
                 ", which has no NEXT: a tap beside the buttons (or Space, auto or skip) passes it and ends the "
                 "story; give the node a NEXT or add a line after the choice");
      }
    }
  }

  const StoryAnalysis& a_;
  const std::string& file_;
  const std::string playerNameToken_ = DefaultPlayerNameToken;
  std::vector<LintFinding> out_;
};

// The first bytes of the file, enough for a byte order mark
bool ReadScriptHead(const std::string& path, std::string* head) {
  std::FILE* f = tv::OpenFile(tv::Utf8Path(path), "rb");
  if (!f) return false;
  char bytes[512];  // a byte order mark, or enough to tell UTF-16 without one
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  head->assign(bytes, got);
  return true;
}

}  // namespace

std::vector<LintFinding> LintScript(const StoryAnalysis& analysis, const std::string& file) {
  return ScriptLinter(analysis, file).Run();
}

void SortFindings(std::vector<LintFinding>& findings, const std::string& scriptFile) {
  std::stable_sort(findings.begin(), findings.end(), [&](const LintFinding& x, const LintFinding& y) {
    if (x.file != y.file) {
      if (x.file == scriptFile || y.file == scriptFile) return x.file == scriptFile;
      return x.file < y.file;
    }
    return x.line < y.line;
  });
}

int LintExitStatus(const std::vector<LintFinding>& findings) {
  for (const LintFinding& f : findings) {
    if (f.severity == LintSeverity::Warning) return 1;
  }
  return 0;
}

std::string FormatFinding(const LintFinding& f) {
  std::string out = f.file;
  if (f.line) out += ":" + std::to_string(f.line);
  out += f.severity == LintSeverity::Warning ? ": warning: " : ": info: ";
  return out + f.message + " [" + f.code + "]";
}

nlohmann::json FindingsToJson(const std::vector<LintFinding>& findings) {
  nlohmann::json out = nlohmann::json::array();
  for (const LintFinding& f : findings) {
    out.push_back({{"file", f.file},
                   {"line", f.line},
                   {"severity", f.severity == LintSeverity::Warning ? "warning" : "info"},
                   {"code", f.code},
                   {"message", f.message}});
  }
  return out;
}

namespace {

// A script given beside --game that the game would not load: its findings are about
// another text than the one the game plays
void AddScriptIdentity(const std::string& script, const LintedGame& game, std::vector<LintFinding>& findings) {
  std::error_code ec;
  namespace fs = std::filesystem;
  bool same = !game.script.file.empty() && fs::equivalent(script, game.script.file, ec);
  if (same) return;
  std::string loads = game.script.found ? "it loads " + game.script.where : "it finds no script and plays its fallback story";
  findings.push_back(LintFinding{script, 0, LintSeverity::Info, "game-script",
                                 "the game does not load this file: " + loads});
}

}  // namespace

int LintCommand(const Args& args) {
  std::string script;
  std::string gameDir;
  bool json = false;
  bool publish = false;
  std::string lang;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      json = true;
    } else if (a == "--publish") {
      publish = true;
    } else if (a == "--game") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "tovalen lint: --game expects a game folder\n%s", LintUsage);
        return 2;
      }
      gameDir = args[++i];
    } else if (a == "--lang") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "tovalen lint: --lang expects a language tag\n%s", LintUsage);
        return 2;
      }
      lang = args[++i];
    } else if (a == "-h" || a == "--help") {
      std::fputs(LintUsage, stdout);
      return 0;
    } else if (a.starts_with("-") || !script.empty()) {
      std::fprintf(stderr, "tovalen lint: unexpected argument \"%s\"\n%s", a.c_str(), LintUsage);
      return 2;
    } else {
      script = a;
    }
  }
  if (script.empty() && gameDir.empty()) {
    std::fputs(LintUsage, stderr);
    return 2;
  }
  if (!lang.empty() && gameDir.empty()) {
    std::fprintf(stderr, "tovalen lint: --lang checks a game's translation: give the game with --game\n%s", LintUsage);
    return 2;
  }

  std::string error;
  std::unique_ptr<LintedGame> game;
  if (!gameDir.empty()) {
    game = std::make_unique<LintedGame>();
    game->publish = publish;
    if (!LoadGameForLint(gameDir, *game, &error)) {
      std::fprintf(stderr, "tovalen lint: %s\n", error.c_str());
      return 2;
    }
    // Lint reads the script through its own analysis: the story's parsed copy and its text
    // are not needed, but for the translation's checks (they read the game's)
    if (TovalenRovuvuDE* story = game->session.story; story && !story->currentNode && lang.empty()) {
      story->nodes.Clear();
    }
  }
  std::vector<LintFinding> findings;
  std::optional<std::string> text;
  if (!script.empty()) {
    text = ReadScriptFile(script, &error);
    if (!text) {
      std::fprintf(stderr, "tovalen lint: %s\n", error.c_str());
      return 2;
    }
    if (game) AddScriptIdentity(script, *game, findings);
  } else if (game->script.found) {
    script = game->script.where;
    text = lang.empty() ? std::move(game->script.text) : game->script.text;  // one copy is enough
    findings.push_back(LintFinding{script, 0, LintSeverity::Info, "game-script",
                                   "the script that game " + gameDir + " loads"});
  } else {
    script = game->sceneFile;
    findings.push_back(LintFinding{script, 0, LintSeverity::Warning, "no-script",
                                   "the game finds no story script (put it at " + ScriptSearchPlaces(game->session) +
                                       "): it plays a one-line fallback story"});
    text = "";
  }
  StoryAnalysis analysis = AnalyzeScript(*text, DefaultStartNodeId);
  if (game) LintWithGame(*text, script, *game, analysis, findings);
  if (!lang.empty() && !LintTranslation(gameDir, lang, *game, findings, &error)) {
    std::fprintf(stderr, "tovalen lint: %s\n", error.c_str());
    return 2;
  }
  if (!text->empty() || !game) {
    std::vector<LintFinding> own = LintScript(analysis, script);
    // A scene whose choices wait for a pick never passes a choice to the story's end
    if (game && game->session.story && game->session.story->choicesWaitForPick) {
      std::erase_if(own, [](const LintFinding& f) { return f.code == "choice-passes-to-end"; });
    }
    findings.insert(findings.end(), own.begin(), own.end());
  }
  // The reader takes UTF-16 with a byte order mark as well as UTF-8: say which it read
  if (std::string head; ReadScriptHead(script, &head)) {
    const tv::text::Encoding encoding = tv::text::DetectEncoding(head);
    if (encoding == tv::text::Encoding::Utf16LE || encoding == tv::text::Encoding::Utf16BE) {
      findings.insert(findings.begin(), {script, 0, LintSeverity::Info, "encoding",
                                         std::string("read as ") + tv::text::EncodingName(encoding) +
                                             " and converted to UTF-8"});
    }
    const tv::text::Encoding guessed = tv::text::GuessUtf16WithoutMark(head);
    if (guessed != tv::text::Encoding::Utf8) {
      findings.insert(findings.begin(),
                      {script, 0, LintSeverity::Warning, "utf16-without-mark",
                       std::string("the file looks like ") + (guessed == tv::text::Encoding::Utf16LE ? "UTF-16 LE" : "UTF-16 BE") +
                           " without a byte order mark: it is read as UTF-8 and its text comes out garbled; save it "
                           "as UTF-8 (or as UTF-16 with a byte order mark)"});
    }
  }
  SortFindings(findings, script);

  if (json) {
    std::printf("%s\n", FindingsToJson(findings).dump(2).c_str());
  } else {
    int warnings = 0;
    for (const LintFinding& f : findings) {
      std::printf("%s\n", FormatFinding(f).c_str());
      warnings += f.severity == LintSeverity::Warning;
    }
    int infos = static_cast<int>(findings.size()) - warnings;
    std::printf("%d warning%s, %d info%s\n", warnings, warnings == 1 ? "" : "s", infos, infos == 1 ? "" : "s");
  }
  return LintExitStatus(findings);
}

}  // namespace tovalen::app
