// Diagnostics: lint's findings for the open script (and the scene and files of its
// game), refusals of texts that are no script, and a scene that does not load.
#include <algorithm>
#include <cstdio>

#include "app/author/lsp/features.hpp"
#include "app/author/lsp/json_locate.hpp"
#include "engine/text/utf8.hpp"

namespace tovalen::app::lsp {

namespace {

// Severity numbers of the language server protocol, where 1 is an error, 2 a warning and 3
// information; SceneErrorDiagnostic passes the 1 directly.
constexpr int SeverityWarning = 2;
constexpr int SeverityInformation = 3;

// The name a finding is about, among the tokens of its line
const ScriptToken* Subject(const LintFinding& f, const ScriptIndex& index, int line) {
  // Maps a finding's code to the kind of token it is about. A code without a mapping gives -1,
  // Subject then returns null, and ToDiagnostics keeps the range of the line's text.
  auto kindFor = [&](const std::string& code) -> int {
    if (code == "missing-target" || code == "jump-target-missing") return static_cast<int>(TokenKind::NodeReference);
    if (code == "duplicate-node" || code == "empty-node-id") return static_cast<int>(TokenKind::NodeDefinition);
    if (code.starts_with("background-")) return static_cast<int>(TokenKind::Background);
    if (code == "audio-without-clip") return static_cast<int>(TokenKind::Audio);
    if (code == "speaker-without-portrait") return static_cast<int>(TokenKind::Character);
    if (code.starts_with("variable-")) return static_cast<int>(TokenKind::VariableRead);
    return -1;
  };
  const int kind = kindFor(f.code);
  if (kind < 0) return nullptr;
  const ScriptToken* found = nullptr;
  for (const ScriptToken& t : index.tokens) {
    if (t.line != line) continue;
    // The mapped kind is not the only one accepted: a variable finding also takes tokens that
    // IsVariable() accepts, and a speaker finding those that IsCharacter() accepts.
    const bool variable = kind == static_cast<int>(TokenKind::VariableRead) && t.IsVariable();
    const bool character = kind == static_cast<int>(TokenKind::Character) && t.IsCharacter();
    if (static_cast<int>(t.kind) != kind && !variable && !character) continue;
    // Of several on a line, the one the message quotes
    if (!found || f.message.find("\"" + t.name + "\"") != std::string::npos) found = &t;
  }
  // The first match on the line is the fallback, and a later one replaces it only if the message
  // quotes its name. With tokens a and b and a message quoting "b", the result is b; if neither is
  // quoted, it stays a.
  return found;
}

}  // namespace

std::string RefusalReason(std::string_view text) {
  if (text.size() > MaxScriptBytes) {
    return "the file is " + std::to_string(text.size() >> 20) + " MB: scripts larger than " +
           std::to_string(MaxScriptBytes >> 20) + " MB are not analysed";
  }
  // A NUL, or many control characters and replacement characters, is no text
  const std::string_view head = text.substr(0, 1 << 16);
  std::size_t odd = 0, count = 0;
  // The loop has no step of its own: DecodeNext has to move i past each character. Only the first
  // 65,536 bytes are looked at, which bounds the work on a large script.
  for (std::size_t i = 0; i < head.size();) {
    const char32_t cp = tv::text::DecodeNext(head, i);
    ++count;
    if (cp == 0) return "the file holds NUL characters: it is not a text (a binary file?)";
    if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r' && cp != '\f') || cp == 0xFFFD || cp == 0x7F) ++odd;
  }
  // More than one odd character in twenty refuses the text: of 100 characters, 5 odd ones pass
  // (100 > 100 is false) and 6 do not. Under 16 characters the share is not judged, so a tiny file
  // with one stray control character is still analysed; a NUL refuses at any length.
  if (count >= 16 && odd * 20 > count) return "the file is not a text (a binary file?): it is not analysed";
  return "";
}

std::map<std::string, std::vector<LintFinding>> LintOpenScript(ScriptState& state) {
  std::map<std::string, std::vector<LintFinding>> byFile;
  const Document& doc = *state.doc;
  // A document without a local path is keyed by its URI, so its findings still have a file to
  // belong to.
  const std::string file = doc.path.empty() ? doc.uri : doc.path;
  std::vector<LintFinding> findings;
  // Without a loaded game only the script's own findings are given; with one, the game's findings
  // come first in each list.
  if (state.game && state.game->game) {
    LintWithGame(doc.text, file, *state.game->game, state.index.analysis, findings);
  }
  std::vector<LintFinding> own = LintScript(state.index.analysis, file);
  findings.insert(findings.end(), own.begin(), own.end());
  byFile[file];  // the script's list, even when empty, clears what it showed before
  for (LintFinding& f : findings) byFile[f.file].push_back(std::move(f));
  return byFile;
}

// The default range is a placeholder that ToDiagnostics and SceneErrorDiagnostic overwrite once
// they know a better place.
nlohmann::json FileDiagnostic(const std::string& code, const std::string& message, int severity) {
  return {{"range", ToJson(Range{})}, {"severity", severity}, {"code", code}, {"source", "tovalen"},
          {"message", message}};
}

nlohmann::json ToDiagnostics(const std::vector<LintFinding>& findings, const LineIndex* lines,
                             const ScriptIndex* index) {
  nlohmann::json out = nlohmann::json::array();
  for (const LintFinding& f : findings) {
    const int severity = f.severity == LintSeverity::Warning ? SeverityWarning : SeverityInformation;
    nlohmann::json d = FileDiagnostic(f.code, f.message, severity);
    if (f.line > 0) {
      const int line = static_cast<int>(f.line) - 1;
      Range r{{line, 0}, {line + 1, 0}};  // a file not open here: its whole line
      if (lines && line < lines->LineCount()) {
        std::string_view raw = lines->Line(line);
        const std::size_t begin = TrimmedOffset(raw);
        // Leaves the blanks at both ends out of the range: with 2 bytes of indent and 5 of trimmed
        // text it runs from 2 to 7.
        r = lines->RangeOf(line, begin, begin + TrimScriptText(raw.substr(begin)).size());
        // Token offsets count within their line, so index and lines must come from the same text.
        if (const ScriptToken* t = index ? Subject(f, *index, line) : nullptr) r = lines->RangeOf(line, t->begin, t->end);
      }
      d["range"] = ToJson(r);
    }
    out.push_back(std::move(d));
  }
  return out;
}

nlohmann::json SceneErrorDiagnostic(const std::string& error, std::string_view sceneText) {
  nlohmann::json d = FileDiagnostic("scene-error", error, 1);
  LineIndex lines(sceneText);
  constexpr std::string_view ParseAt = "parse error at line ";
  if (std::size_t at = error.find(ParseAt); at != std::string::npos) {
    // "parse error at line 12, column 7: ..."
    int line = 0, column = 0;
    // Both numbers must be read, or the diagnostic stays on the default range.
    if (std::sscanf(error.c_str() + at + ParseAt.size(), "%d, column %d", &line, &column) == 2) {
      line = std::max(line - 1, 0);
      column = std::max(column - 1, 0);
      Position p = lines.PositionOf(lines.LineStart(line) + std::min<std::size_t>(column, lines.Line(line).size()));
      d["range"] = ToJson(Range{p, p});
    }
  } else if (std::size_t slash = error.find(": /"); slash != std::string::npos) {
    // "<file>: /elements/1/...: message"
    std::size_t end = error.find(": ", slash + 2);
    // slash is the colon's position, so slash + 2 keeps the pointer's leading "/". In "s.json:
    // /elements/1/x: bad" slash is 6 and end is 21, which gives the 13 characters "/elements/1/x".
    std::string pointer = error.substr(slash + 2, end == std::string::npos ? std::string::npos : end - slash - 2);
    if (auto span = LocateJsonPointer(sceneText, pointer)) {
      d["range"] = ToJson(Range{lines.PositionOf(span->first), lines.PositionOf(span->second)});
    }
  }
  return d;
}

}  // namespace tovalen::app::lsp
