// The language features over one open story script, each defined in its own file:
// diagnostics.cpp, completion.cpp, navigation.cpp (definition, references), rename.cpp,
// hover.cpp and symbols.cpp. Each returns the protocol's result object.
//
//   nlohmann::json items = CompleteAt(state, {3, 5});
//   nlohmann::json locations = DefinitionAt(state, {3, 5});
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/author/lint.hpp"
#include "app/author/lsp/server.hpp"

namespace tovalen::app::lsp {

// ---- diagnostics.cpp ----

// Larger scripts are refused with a diagnostic instead of analysed
constexpr std::size_t MaxScriptBytes = std::size_t{16} << 20;
// Why a text is no story script to analyse (too large, binary); empty when it is one
std::string RefusalReason(std::string_view text);
// The findings of `tovalen lint --game` for the script as the editor holds it, by file
std::map<std::string, std::vector<LintFinding>> LintOpenScript(ScriptState& state);
// Findings as diagnostics; `lines` and `index` (when the file is the open script)
// narrow each to the line's text or to the name it is about
nlohmann::json ToDiagnostics(const std::vector<LintFinding>& findings, const LineIndex* lines,
                             const ScriptIndex* index);
// One diagnostic for the whole file
nlohmann::json FileDiagnostic(const std::string& code, const std::string& message, int severity);
// A scene that does not load, at the place its error names
nlohmann::json SceneErrorDiagnostic(const std::string& error, std::string_view sceneText);

// ---- completion.cpp ----
nlohmann::json CompleteAt(const ScriptState& state, Position p);

// ---- navigation.cpp ----
nlohmann::json DefinitionAt(const ScriptState& state, Position p);
nlohmann::json ReferencesAt(const ScriptState& state, Position p, bool includeDeclaration);
// The scene file's text: the editor's when it is open there, else the file's
struct SceneText {
  std::string path;
  std::string text;
};
SceneText ReadSceneText(const GameFolder& game, const DocumentStore& docs);

// ---- rename.cpp ----
nlohmann::json PrepareRenameAt(const ScriptState& state, Position p);
nlohmann::json RenameAt(const ScriptState& state, Position p, const std::string& newName);

// ---- hover.cpp ----
nlohmann::json HoverAt(const ScriptState& state, Position p);

// ---- symbols.cpp ----
nlohmann::json DocumentSymbols(const ScriptState& state);

}  // namespace tovalen::app::lsp
