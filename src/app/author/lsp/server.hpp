// `tovalen lsp`: the language server for story scripts and scene files. One message at
// a time, on one thread: a request is answered before the next message is read.
//
//   LspServer server([&](const nlohmann::json& m) { WriteMessage(out, m); });
//   server.Handle(body);                 // one framed message's JSON text
//   if (server.exited()) return server.exitCode();
//
// Every request is answered (a result or the protocol's error), whatever it holds: a
// malformed message, an unknown method or a handler's failure never ends the server.
// Diagnostics are published after every open and change of a story script or scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/author/lsp/documents.hpp"
#include "app/author/lsp/game_folders.hpp"
#include "app/author/lsp/script_index.hpp"

namespace tovalen::app::lsp {

// What the server knows of one open story script
struct ScriptState {
  const Document* doc = nullptr;
  const DocumentStore* docs = nullptr;  // the other open documents (the scene)
  ScriptIndex index;
  GameFolder* game = nullptr;  // null: no game folder above the script
  bool refused = false;        // too large or not text: no features
};

class LspServer {
 public:
  using Send = std::function<void(const nlohmann::json&)>;
  explicit LspServer(Send send);
  ~LspServer();

  void Handle(const std::string& body);
  void Malformed(const std::string& error);  // a message the framing could not read

  bool exited() const { return exited_; }
  int exitCode() const { return shutdown_ ? 0 : 1; }

 private:
  using Handler = void (LspServer::*)(const nlohmann::json& params, nlohmann::json& result);
  struct Method {
    const char* name;
    Handler handler;
    bool request;
  };
  static const Method Methods[];

  void Dispatch(const nlohmann::json& message);
  void Reply(const nlohmann::json& id, nlohmann::json result);
  void ReplyError(const nlohmann::json& id, int code, const std::string& message);
  void Notify(const char* method, nlohmann::json params);

  // Lifecycle
  void Initialize(const nlohmann::json& params, nlohmann::json& result);
  void Initialized(const nlohmann::json& params, nlohmann::json& result);
  void Shutdown(const nlohmann::json& params, nlohmann::json& result);
  void Exit(const nlohmann::json& params, nlohmann::json& result);
  void Ignore(const nlohmann::json& params, nlohmann::json& result);

  // Documents
  void DidOpen(const nlohmann::json& params, nlohmann::json& result);
  void DidChange(const nlohmann::json& params, nlohmann::json& result);
  void DidClose(const nlohmann::json& params, nlohmann::json& result);
  void DidSave(const nlohmann::json& params, nlohmann::json& result);
  void DidChangeWatchedFiles(const nlohmann::json& params, nlohmann::json& result);

  // Features
  void Completion(const nlohmann::json& params, nlohmann::json& result);
  void Definition(const nlohmann::json& params, nlohmann::json& result);
  void References(const nlohmann::json& params, nlohmann::json& result);
  void Hover(const nlohmann::json& params, nlohmann::json& result);
  void DocumentSymbols(const nlohmann::json& params, nlohmann::json& result);
  void PrepareRename(const nlohmann::json& params, nlohmann::json& result);
  void Rename(const nlohmann::json& params, nlohmann::json& result);

  // The open story script a request names, with the position it asks about
  ScriptState& ScriptOf(const nlohmann::json& params);
  Position PositionOf(const nlohmann::json& params);
  // A document opened or changed: its script state rebuilt, diagnostics published
  void Analyze(const Document& doc);
  void AnalyzeScript(const Document& doc);
  void AnalyzeScene(const Document& doc);
  void Relint(const GameFolder* game);
  void Publish(const std::string& sourceUri, std::map<std::string, nlohmann::json> byUri);

  Send send_;
  DocumentStore docs_;
  GameFolders games_;
  std::map<std::string, std::unique_ptr<ScriptState>> scripts_;
  // Per source document: the files it published diagnostics for (cleared when gone)
  std::map<std::string, std::set<std::string>> published_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

// Reads framed messages from `in` and answers on `out` until exit or the input's end;
// returns the exit status
int ServeLsp(std::istream& in, std::ostream& out);

}  // namespace tovalen::app::lsp
