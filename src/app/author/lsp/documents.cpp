/*
 * Holds the open documents by URI and keeps each text and its line index in step, since both are
 * set together in SetText. Change works on a copy and commits it with the new version only after
 * the last edit has applied. Documents sit behind unique_ptr, so a pointer from Find, FindPath or
 * All survives other documents opening and closing, but not the closing or reopening of its own.
 */
#include "app/author/lsp/documents.hpp"

#include "app/author/lsp/file_uri.hpp"
#include "engine/text/utf8.hpp"

namespace tovalen::app::lsp {

void Document::SetText(std::string newText) {
  // The protocol's strings are JSON, so valid UTF-8 already; a repair costs nothing then
  text = tv::text::IsValidUtf8(newText) ? std::move(newText) : tv::text::RepairUtf8(newText);
  lines = LineIndex(text);
}

Document& DocumentStore::Open(const std::string& uri, const std::string& languageId, int version, std::string text) {
  auto& doc = docs_[uri];
  doc = std::make_unique<Document>();
  doc->uri = uri;
  doc->path = PathFromUri(uri).value_or("");
  doc->languageId = languageId;
  doc->version = version;
  doc->SetText(std::move(text));
  return *doc;
}

bool DocumentStore::Change(const std::string& uri, int version, const nlohmann::json& changes, std::string* error) {
  auto it = docs_.find(uri);
  if (it == docs_.end()) {
    *error = "the document is not open: " + uri;
    return false;
  }
  if (!changes.is_array()) {
    *error = "contentChanges is not an array";
    return false;
  }
  Document& doc = *it->second;
  std::string text = doc.text;
  for (const nlohmann::json& change : changes) {
    // find is asked only of an object; anything else yields end() and takes the same error path as
    // a missing text.
    auto t = change.is_object() ? change.find("text") : change.end();
    if (t == change.end() || !t->is_string()) {
      *error = "a content change without its text";
      return false;
    }
    if (!change.contains("range")) {
      // Without a range the change is the whole text and drops what earlier changes in the batch
      // did.
      text = t->get<std::string>();
      continue;
    }
    Range r;
    if (!FromJson(change["range"], r)) {
      *error = "a content change with a malformed range";
      return false;
    }
    // Each change applies to the text the previous one left
    LineIndex lines(text);
    // Offsets are into the current copy: in "abc", replacing offsets 1 to 2 with "XY" gives
    // "aXYc".
    const std::size_t begin = lines.Offset(r.start), end = lines.Offset(r.end);
    text.replace(begin, end - begin, t->get_ref<const std::string&>());
  }
  doc.version = version;
  doc.SetText(std::move(text));
  return true;
}

void DocumentStore::Close(const std::string& uri) { docs_.erase(uri); }

const Document* DocumentStore::Find(const std::string& uri) const {
  auto it = docs_.find(uri);
  return it == docs_.end() ? nullptr : it->second.get();
}

const Document* DocumentStore::FindPath(const std::string& path) const {
  for (const auto& [uri, doc] : docs_) {
    // Documents with no local path are skipped, so an empty path matches none of them.
    if (!doc->path.empty() && doc->path == path) return doc.get();
  }
  return nullptr;
}

std::vector<const Document*> DocumentStore::All() const {
  std::vector<const Document*> out;
  for (const auto& [uri, doc] : docs_) out.push_back(doc.get());
  return out;
}

}  // namespace tovalen::app::lsp
