// The texts the editor has open, as it has them (unsaved changes included): opened,
// changed in place (whole or by ranges in UTF-16 positions) and closed.
//
//   DocumentStore docs;
//   docs.Open(uri, "tovalen-story", 1, text);
//   std::string error;
//   docs.Change(uri, 2, params["contentChanges"], &error);   // false: the text stays
//   const Document* d = docs.Find(uri);   d->lines.Line(0) ...
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/author/lsp/text_positions.hpp"

namespace tovalen::app::lsp {

struct Document {
  std::string uri;
  std::string path;  // the local file; empty for other schemes
  std::string languageId;
  int version = 0;
  std::string text;
  LineIndex lines;   // over `text`: rebuilt with every change

  void SetText(std::string newText);
};

class DocumentStore {
 public:
  Document& Open(const std::string& uri, const std::string& languageId, int version, std::string text);
  // Applies the protocol's content changes in order; false (and the text unchanged) when
  // one is malformed or the document is not open
  bool Change(const std::string& uri, int version, const nlohmann::json& changes, std::string* error);
  void Close(const std::string& uri);
  const Document* Find(const std::string& uri) const;
  // The open document of a local file, when there is one
  const Document* FindPath(const std::string& path) const;
  std::vector<const Document*> All() const;

 private:
  std::map<std::string, std::unique_ptr<Document>> docs_;
};

}  // namespace tovalen::app::lsp
