// A conversation with the language server over its wire protocol: framed messages in,
// framed messages out, through ServeLsp as `tovalen lsp` runs it.
//
//   LspConversation c;
//   c.Initialize();
//   c.Open(uri, text);
//   c.Request(2, "textDocument/definition", {...});
//   c.Run();                             // shutdown, exit, and everything read back
//   c.Reply(2)["result"] ...
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/author/lsp/message_framing.hpp"
#include "app/author/lsp/server.hpp"

namespace tovalen::app::lsp {

class LspConversation {
 public:
  void Raw(const std::string& bytes) { in_ += bytes; }
  void Send(const nlohmann::json& m) {
    std::ostringstream out;
    WriteMessage(out, m);
    in_ += out.str();
  }
  void Request(int id, const std::string& method, nlohmann::json params) {
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
  }
  void Notify(const std::string& method, nlohmann::json params) {
    Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
  }
  void Initialize() {
    Request(1, "initialize", {{"capabilities", nlohmann::json::object()}});
    Notify("initialized", nlohmann::json::object());
  }
  void Open(const std::string& uri, const std::string& text, const std::string& language = "tovalen-story") {
    Notify("textDocument/didOpen",
           {{"textDocument", {{"uri", uri}, {"languageId", language}, {"version", 1}, {"text", text}}}});
  }
  // One incremental change of a line's columns [from, to) (UTF-16 units)
  void Change(const std::string& uri, int version, int line, int from, int to, const std::string& text) {
    nlohmann::json range = {{"start", {{"line", line}, {"character", from}}}, {"end", {{"line", line}, {"character", to}}}};
    nlohmann::json change = {{"range", range}, {"text", text}};
    Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                      {"contentChanges", nlohmann::json::array({change})}});
  }
  static nlohmann::json At(const std::string& uri, int line, int character) {
    return {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}};
  }

  // Ends the conversation as an editor does and reads every message the server sent
  int Run(bool shutdown = true) {
    if (shutdown) {
      Request(9999, "shutdown", nullptr);
      Notify("exit", nullptr);
    }
    std::istringstream in(in_);
    std::ostringstream out;
    const int status = ServeLsp(in, out);
    std::istringstream back(out.str());
    MessageReader reader(back);
    for (FramedMessage m = reader.Next(); m.status == FramedMessage::Message; m = reader.Next()) {
      received.push_back(nlohmann::json::parse(m.body));
    }
    return status;
  }

  const nlohmann::json& Reply(int id) const {
    for (const nlohmann::json& m : received) {
      if (m.contains("id") && m["id"] == id) return m;
    }
    static const nlohmann::json none;
    return none;
  }
  // Every diagnostics list published for the document, in order
  std::vector<nlohmann::json> Diagnostics(const std::string& uri) const {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& m : received) {
      if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri) {
        out.push_back(m["params"]["diagnostics"]);
      }
    }
    return out;
  }

  std::vector<nlohmann::json> received;

 private:
  std::string in_;
};

}  // namespace tovalen::app::lsp
