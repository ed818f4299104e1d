/*
 * Turns JSON-RPC message bodies into handler calls, replies and published diagnostics. ServeLsp
 * feeds each framed body to Handle, which parses it, and Dispatch checks its envelope and the
 * lifecycle flags before calling the handler found in Methods. Document handlers update docs_ and
 * games_, then go through Analyze, which rebuilds the script's entry in scripts_ and publishes
 * what lint finds. Feature handlers look up that entry through ScriptOf, so a script must have
 * been opened before they can answer. Handlers report failure by throwing, and Dispatch turns the
 * exception into an error reply.
 */
#include "app/author/lsp/server.hpp"

#include "app/author/lsp/features.hpp"
#include "app/author/lsp/file_uri.hpp"
#include "app/author/lsp/message_framing.hpp"
#include "app/author/lsp/protocol_errors.hpp"
#include "game/story/story_component.hpp"
#include "game/story/story_defaults.hpp"

namespace tovalen::app::lsp {

using nlohmann::json;

namespace {

// Tells the client to send edits as a list of changes, which DidChange hands to docs_.Change.
constexpr int TextDocumentSyncIncremental = 2;

// Yields a shared null for a non-object or a missing key, so lookups can be chained without checks
// in between. The result otherwise refers into the object and must not outlive it.
const json& Member(const json& object, const char* key) {
  static const json null;
  if (!object.is_object()) return null;
  auto it = object.find(key);
  return it == object.end() ? null : *it;
}

// Throws for a missing or non-text value, which Dispatch answers as InvalidParams when the message
// has an id. The returned reference lives in the given object.
const std::string& StringAt(const json& object, const char* key) {
  const json& v = Member(object, key);
  if (!v.is_string()) throw RequestError(ErrorCode::InvalidParams, std::string("expected a text at \"") + key + "\"");
  return v.get_ref<const std::string&>();
}

// A missing, null or non-integer version counts as 0.
int VersionAt(const json& textDocument) {
  const json& v = Member(textDocument, "version");
  return v.is_number_integer() ? v.get<int>() : 0;
}

bool IsScenePath(const std::string& path) { return path.ends_with(".scene.json"); }

}  // namespace

// Dispatch looks methods up here by exact name. The ones bound to Ignore are accepted and do
// nothing; a name not listed counts as unknown.
const LspServer::Method LspServer::Methods[] = {
    {"initialize", &LspServer::Initialize, true},
    {"initialized", &LspServer::Initialized, false},
    {"shutdown", &LspServer::Shutdown, true},
    {"exit", &LspServer::Exit, false},
    {"$/cancelRequest", &LspServer::Ignore, false},
    {"$/setTrace", &LspServer::Ignore, false},
    {"workspace/didChangeConfiguration", &LspServer::Ignore, false},
    {"workspace/didChangeWatchedFiles", &LspServer::DidChangeWatchedFiles, false},
    {"textDocument/didOpen", &LspServer::DidOpen, false},
    {"textDocument/didChange", &LspServer::DidChange, false},
    {"textDocument/didClose", &LspServer::DidClose, false},
    {"textDocument/didSave", &LspServer::DidSave, false},
    {"textDocument/completion", &LspServer::Completion, true},
    {"textDocument/definition", &LspServer::Definition, true},
    {"textDocument/references", &LspServer::References, true},
    {"textDocument/hover", &LspServer::Hover, true},
    {"textDocument/documentSymbol", &LspServer::DocumentSymbols, true},
    {"textDocument/prepareRename", &LspServer::PrepareRename, true},
    {"textDocument/rename", &LspServer::Rename, true},
};

LspServer::LspServer(Send send) : send_(std::move(send)) {}
LspServer::~LspServer() = default;

// ---- Messages ----

void LspServer::Malformed(const std::string& error) {
  ReplyError(nullptr, static_cast<int>(ErrorCode::ParseError), error);
}

void LspServer::Handle(const std::string& body) {
  // With exceptions turned off, bad JSON gives a discarded value to test instead of a throw.
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    ReplyError(nullptr, static_cast<int>(ErrorCode::ParseError), "the message is not JSON");
    return;
  }
  Dispatch(message);
}

void LspServer::Dispatch(const json& message) {
  const json& id = Member(message, "id");
  // Kept apart from the id's value because Member returns null both for an absent id and for "id":
  // null. The first is a notification; the second is refused just below.
  const bool hasId = message.is_object() && message.contains("id");
  if (!message.is_object() || Member(message, "jsonrpc") != "2.0" ||
      (hasId && !id.is_number_integer() && !id.is_string())) {
    // The sender's id is echoed only if it is an integer or text; an id of 1.5, for example, is
    // answered with null.
    ReplyError(id.is_number_integer() || id.is_string() ? id : json(nullptr),
               static_cast<int>(ErrorCode::InvalidRequest), "expected a JSON-RPC 2.0 message object");
    return;
  }
  const json& method = Member(message, "method");
  if (!method.is_string()) {
    if (hasId && (message.contains("result") || message.contains("error"))) return;  // a reply to nobody
    ReplyError(hasId ? id : json(nullptr), static_cast<int>(ErrorCode::InvalidRequest), "a message without a method");
    return;
  }
  const std::string& name = method.get_ref<const std::string&>();
  const Method* found = nullptr;
  for (const Method& m : Methods) {
    if (name == m.name) found = &m;
  }
  if (!found) {
    // Unknown notifications are dropped, as the protocol asks
    if (hasId) ReplyError(id, static_cast<int>(ErrorCode::MethodNotFound), "unknown method \"" + name + "\"");
    return;
  }
  // Before initialize, requests get an error and notifications are dropped. Exit still passes, so
  // a client can end a server it never initialized.
  if (!initialized_ && name != "initialize" && name != "exit") {
    if (hasId) ReplyError(id, static_cast<int>(ErrorCode::ServerNotInitialized), "the server is not initialized");
    return;
  }
  // Once shutdown has been handled only exit gets through, so a second shutdown request is
  // answered with an error.
  if (shutdown_ && name != "exit") {
    if (hasId) ReplyError(id, static_cast<int>(ErrorCode::InvalidRequest), "the server is shutting down");
    return;
  }
  // Stays null for handlers that set nothing, and null is then the result sent if the message
  // carried an id.
  json result = nullptr;
  // A RequestError keeps its own code, and other standard exceptions become InternalError. Neither
  // leaves Dispatch, so the loop goes on to the next message; a failing notification is dropped
  // without a reply.
  try {
    (this->*found->handler)(Member(message, "params"), result);
  } catch (const RequestError& e) {
    if (hasId) ReplyError(id, static_cast<int>(e.code), e.what());
    return;
  } catch (const std::exception& e) {
    if (hasId) ReplyError(id, static_cast<int>(ErrorCode::InternalError), std::string("internal error: ") + e.what());
    return;
  }
  if (hasId) Reply(id, std::move(result));
}

void LspServer::Reply(const json& id, json result) {
  send_({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LspServer::ReplyError(const json& id, int code, const std::string& message) {
  send_({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void LspServer::Notify(const char* method, json params) {
  send_({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

// ---- Lifecycle ----

void LspServer::Initialize(const json&, json& result) {
  // Dispatch lets a repeated initialize through, so it is refused here.
  if (initialized_) throw RequestError(ErrorCode::InvalidRequest, "initialize was sent twice");
  initialized_ = true;
  // What is advertised here has to agree with Methods, since clients send requests on the strength
  // of it. The utf-16 encoding matches the columns LineIndex counts.
  result = {
      {"capabilities",
       {{"positionEncoding", "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", TextDocumentSyncIncremental}, {"save", true}}},
        {"completionProvider", {{"triggerCharacters", {"@", ">", "[", ",", "{", " "}}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"hoverProvider", true},
        {"documentSymbolProvider", true},
        {"renameProvider", {{"prepareProvider", true}}}}},
      {"serverInfo", {{"name", "tovalen"}}}};
}

void LspServer::Initialized(const json&, json&) {}
void LspServer::Ignore(const json&, json&) {}

void LspServer::Shutdown(const json&, json& result) {
  // Only marks the state: the loop keeps reading until exit arrives. The flag also makes exitCode
  // return 0 instead of 1.
  shutdown_ = true;
  result = nullptr;
}

void LspServer::Exit(const json&, json&) { exited_ = true; }

// ---- Documents ----

void LspServer::DidOpen(const json& params, json&) {
  const json& td = Member(params, "textDocument");
  // A missing languageId becomes an empty text, while a missing uri or text throws before anything
  // is analysed. The type test must come before the [] lookup, which on a const object requires
  // the key to exist.
  const Document& doc = docs_.Open(StringAt(td, "uri"), Member(td, "languageId").is_string() ? td["languageId"].get<std::string>() : "",
                                   VersionAt(td), StringAt(td, "text"));
  Analyze(doc);
}

void LspServer::DidChange(const json& params, json&) {
  const json& td = Member(params, "textDocument");
  const std::string& uri = StringAt(td, "uri");
  std::string error;
  // When the change is refused the script is not analysed again, and its state and published
  // diagnostics stay as they were.
  if (!docs_.Change(uri, VersionAt(td), Member(params, "contentChanges"), &error)) {
    throw RequestError(ErrorCode::InvalidParams, error);
  }
  Analyze(*docs_.Find(uri));
}

void LspServer::DidClose(const json& params, json&) {
  const std::string uri = StringAt(Member(params, "textDocument"), "uri");
  const Document* doc = docs_.Find(uri);
  // Copied now because the document is gone after Close, while the path is still needed below.
  const std::string path = doc ? doc->path : "";
  // Goes before Close because the script state holds a plain pointer to the document.
  scripts_.erase(uri);
  docs_.Close(uri);
  // A closed scene is read from its file again
  if (IsScenePath(path)) {
    if (std::string dir = GameDirOfScene(path); !dir.empty()) {
      games_.SceneChanged(dir, std::nullopt);
      Relint(games_.ForScene(path));
    }
  }
  // An empty map clears the diagnostics this document had published, in its own file and in
  // others.
  Publish(uri, {});
}

// Diagnostics follow the editor's text already: a save changes nothing they depend on
void LspServer::DidSave(const json&, json&) {}

void LspServer::DidChangeWatchedFiles(const json& params, json&) {
  const json& changes = Member(params, "changes");
  if (!changes.is_array()) return;
  // A set, so that several changed files in one game folder refresh that folder once.
  std::set<std::string> dirs;
  for (const json& c : changes) {
    auto path = PathFromUri(Member(c, "uri").is_string() ? c["uri"].get<std::string>() : "");
    if (!path) continue;
    std::string dir = IsScenePath(*path) ? GameDirOfScene(*path) : GameDirOfScript(*path);
    if (!dir.empty()) dirs.insert(dir);
  }
  for (const std::string& dir : dirs) games_.FilesChanged(dir);
  // Runs after all folders are refreshed. Each open script is analysed again, including those
  // outside the changed folders.
  for (const Document* doc : docs_.All()) {
    if (!IsScenePath(doc->path)) Analyze(*doc);
  }
}

void LspServer::Analyze(const Document& doc) {
  if (IsScenePath(doc.path)) {
    AnalyzeScene(doc);
  } else {
    AnalyzeScript(doc);
  }
}

void LspServer::AnalyzeScript(const Document& doc) {
  auto& state = scripts_[doc.uri];
  // A fresh state replaces the old one whole, so no index, game or refusal from the previous text
  // survives.
  state = std::make_unique<ScriptState>();
  state->doc = &doc;
  state->docs = &docs_;
  if (std::string reason = RefusalReason(doc.text); !reason.empty()) {
    // The refused state stays in scripts_ so that ScriptOf can tell such a file from one that is
    // not open. Its index stays empty and its game null.
    state->refused = true;
    Publish(doc.uri, {{doc.uri, json::array({FileDiagnostic("file-refused", reason, 1)})}});
    return;
  }
  state->game = doc.path.empty() ? nullptr : games_.ForScript(doc.path);
  // The default start node holds unless the script has a game folder whose scene loaded. The
  // folder can exist while its inner game is null, so both are tested.
  std::string start = DefaultStartNodeId;
  if (state->game && state->game->game) start = state->game->game->session.story->startNodeId;
  state->index = BuildScriptIndex(doc.text, doc.lines, start);

  std::map<std::string, json> byUri;
  for (auto& [file, findings] : LintOpenScript(*state)) {
    // Findings may concern other files, such as the scene. A file open in the editor is reported
    // under the editor's own uri and with its line table; the script index is passed for this
    // script alone.
    const Document* open = file == doc.path || file == doc.uri ? &doc : docs_.FindPath(file);
    const std::string uri = open ? open->uri : UriFromPath(file);
    json diagnostics = ToDiagnostics(findings, open ? &open->lines : nullptr, open == &doc ? &state->index : nullptr);
    // Two file names can lead to the same uri, so findings are appended to the list. A new entry
    // starts as null and is made an array first.
    json& list = byUri[uri];
    if (list.is_null()) list = json::array();
    for (json& d : diagnostics) list.push_back(std::move(d));
  }
  // A scene that does not load is reported at the scene, and the script checked alone
  if (state->game && !state->game->game) {
    SceneText scene = ReadSceneText(*state->game, docs_);
    const Document* open = docs_.FindPath(scene.path);
    json& list = byUri[open ? open->uri : UriFromPath(scene.path)];
    if (list.is_null()) list = json::array();
    list.push_back(SceneErrorDiagnostic(state->game->error, scene.text));
  }
  Publish(doc.uri, std::move(byUri));
}

void LspServer::AnalyzeScene(const Document& doc) {
  const std::string dir = GameDirOfScene(doc.path);
  // The slash makes the whole file name count: "old-default.scene.json" does not match. Other
  // scene files are left without analysis.
  if (dir.empty() || !doc.path.ends_with("/default.scene.json")) return;
  // Hands over the editor's text before the folder is fetched, so that the load below sees unsaved
  // edits.
  games_.SceneChanged(dir, doc.text);
  GameFolder* game = games_.ForScene(doc.path);
  Relint(game);
  // Without an open script of the game, the scene's own load error is still shown
  if (game && !game->game) {
    Publish(doc.uri, {{doc.uri, json::array({SceneErrorDiagnostic(game->error, doc.text)})}});
  } else {
    Publish(doc.uri, {});
  }
}

void LspServer::Relint(const GameFolder* game) {
  if (!game) return;
  // Walks the documents and not scripts_, whose entries AnalyzeScript replaces. Refused scripts
  // have a null game and are passed over.
  for (const Document* doc : docs_.All()) {
    auto it = scripts_.find(doc->uri);
    if (it != scripts_.end() && it->second->game == game) AnalyzeScript(*doc);
  }
}

void LspServer::Publish(const std::string& sourceUri, std::map<std::string, json> byUri) {
  std::set<std::string>& before = published_[sourceUri];
  // The editor keeps a file's diagnostics until it receives a new list, so files reported last
  // time but not now get an empty one. If a script reported itself and the scene, and now only
  // itself, the scene is sent [].
  for (const std::string& uri : before) {
    if (!byUri.contains(uri)) byUri[uri] = json::array();
  }
  before.clear();
  for (auto& [uri, diagnostics] : byUri) {
    json params = {{"uri", uri}, {"diagnostics", std::move(diagnostics)}};
    if (const Document* d = docs_.Find(uri)) params["version"] = d->version;
    // Only files with findings are remembered, so an emptied file is cleared once and not sent
    // again on the next round.
    if (!params["diagnostics"].empty()) before.insert(uri);
    Notify("textDocument/publishDiagnostics", std::move(params));
  }
}

// ---- Features ----

ScriptState& LspServer::ScriptOf(const json& params) {
  const std::string& uri = StringAt(Member(params, "textDocument"), "uri");
  auto it = scripts_.find(uri);
  // Scenes never get an entry in scripts_, so feature requests on them end here too.
  if (it == scripts_.end()) throw RequestError(ErrorCode::InvalidParams, "no story script is open at " + uri);
  if (it->second->refused) throw RequestError(ErrorCode::RequestFailed, "the file is not analysed (see its diagnostic)");
  return *it->second;
}

Position LspServer::PositionOf(const json& params) {
  Position p;
  // Refuses missing, fractional and negative coordinates. A position past the end of the text
  // still passes.
  if (!FromJson(Member(params, "position"), p)) throw RequestError(ErrorCode::InvalidParams, "expected a position");
  return p;
}

void LspServer::Completion(const json& params, json& result) { result = CompleteAt(ScriptOf(params), PositionOf(params)); }
void LspServer::Definition(const json& params, json& result) { result = DefinitionAt(ScriptOf(params), PositionOf(params)); }
void LspServer::Hover(const json& params, json& result) { result = HoverAt(ScriptOf(params), PositionOf(params)); }
// The lsp:: is needed because the member of the same name hides the free function.
void LspServer::DocumentSymbols(const json& params, json& result) { result = lsp::DocumentSymbols(ScriptOf(params)); }
void LspServer::PrepareRename(const json& params, json& result) {
  result = PrepareRenameAt(ScriptOf(params), PositionOf(params));
}

void LspServer::References(const json& params, json& result) {
  // A missing context or flag counts as false, so the declaration is left out.
  const json& include = Member(Member(params, "context"), "includeDeclaration");
  result = ReferencesAt(ScriptOf(params), PositionOf(params), include.is_boolean() && include.get<bool>());
}

void LspServer::Rename(const json& params, json& result) {
  result = RenameAt(ScriptOf(params), PositionOf(params), StringAt(params, "newName"));
}

int ServeLsp(std::istream& in, std::ostream& out) {
  LspServer server([&](const json& m) { WriteMessage(out, m); });
  MessageReader reader(in);
  while (!server.exited()) {
    FramedMessage m = reader.Next();
    if (m.status == FramedMessage::End) return 1;  // the client went without "exit"
    if (m.status == FramedMessage::Malformed) {
      // A bad frame is answered with a parse error and reading goes on.
      server.Malformed(m.error);
      continue;
    }
    server.Handle(m.body);
  }
  // 0 if shutdown came before exit, otherwise 1.
  return server.exitCode();
}

}  // namespace tovalen::app::lsp
