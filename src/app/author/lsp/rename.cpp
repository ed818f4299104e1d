// Rename: a node id (its headers and every place that names it) or a variable, across
// the script. The new name must read back as the same kind of name.
#include "app/author/lsp/features.hpp"
#include "app/author/lsp/protocol_errors.hpp"
#include "engine/text/utf8.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen::app::lsp {

namespace {

const ScriptToken& Renameable(const ScriptState& state, Position p) {
  const ScriptToken* t = state.index.At(p, state.doc->lines);
  if (!t || !(t->IsNode() || t->IsVariable())) {
    throw RequestError(ErrorCode::RequestFailed, "only a node id or a variable name can be renamed here");
  }
  return *t;
}

// Why a text cannot be a node id in every place one is written; empty when it can
std::string NodeIdProblem(const std::string& id) {
  if (id.empty()) return "a node id cannot be empty";
  if (TrimScriptText(id).size() != id.size()) return "a node id cannot begin or end with white space";
  if (id.find_first_of("|\r\n") != std::string::npos) return "a node id cannot hold \"|\" or a line break";
  if (id.find("->") != std::string::npos) return "a node id cannot hold \"->\"";
  // A choice target reads " if " as the start of a condition
  if (id.find(" if ") != std::string::npos) return "a node id cannot hold \" if \"";
  return "";
}

}  // namespace

nlohmann::json PrepareRenameAt(const ScriptState& state, Position p) {
  const ScriptToken* t = state.index.At(p, state.doc->lines);
  if (!t || !(t->IsNode() || t->IsVariable())) return nullptr;
  return {{"range", ToJson(state.doc->lines.RangeOf(t->line, t->begin, t->end))}, {"placeholder", t->name}};
}

nlohmann::json RenameAt(const ScriptState& state, Position p, const std::string& newName) {
  const ScriptToken& t = Renameable(state, p);
  if (t.IsNode()) {
    if (std::string problem = NodeIdProblem(newName); !problem.empty()) {
      throw RequestError(ErrorCode::InvalidParams, problem);
    }
    if (newName != t.name && state.index.analysis.nodes.Contains(newName)) {
      throw RequestError(ErrorCode::RequestFailed, "a node \"" + newName + "\" exists already");
    }
  } else if (!IsVariableName(newName)) {
    throw RequestError(ErrorCode::InvalidParams,
                       "\"" + newName + "\" is no variable name (letters, digits and _, not starting with a digit)");
  }
  nlohmann::json edits = nlohmann::json::array();
  for (const ScriptToken& u : state.index.tokens) {
    if (!u.SameName(t)) continue;
    edits.push_back({{"range", ToJson(state.doc->lines.RangeOf(u.line, u.begin, u.end))}, {"newText", newName}});
  }
  return {{"changes", {{state.doc->uri, std::move(edits)}}}};
}

}  // namespace tovalen::app::lsp
