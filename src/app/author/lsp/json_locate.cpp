/*
 * Finds byte positions in JSON text by walking it directly, since a parsed tree would not say
 * where its values stood. LocateJsonPointer splits the pointer into tokens, and a Scanner goes
 * down one level per token, skipping the siblings before it. FindJsonMembers searches for the
 * quoted key instead and uses a fresh Scanner to read what follows each hit. A Scanner's state is
 * one cursor into a borrowed view, so the text must outlive it.
 */
#include "app/author/lsp/json_locate.hpp"

#include <string>

#include <nlohmann/json.hpp>

namespace tovalen::app::lsp {

namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  std::optional<std::pair<std::size_t, std::size_t>> Find(const std::vector<std::string>& path) {
    Space();
    return Value(path, 0);
  }

  // The decoded string at the cursor (standard escapes), the cursor after it
  bool String(std::string& out) {
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    std::size_t start = i_++;
    while (i_ < s_.size() && s_[i_] != '"') i_ += s_[i_] == '\\' ? 2 : 1;
    // A backslash as the last byte moves the cursor to one past the end, so the test is >= and not
    // ==.
    if (i_ >= s_.size()) return false;
    ++i_;
    try {
      out = nlohmann::json::parse(s_.substr(start, i_ - start)).get<std::string>();
    } catch (const nlohmann::json::exception&) {
      // A string the parser rejects, say for a bad escape, is kept as the raw bytes between its
      // quotes.
      out.assign(s_.substr(start + 1, i_ - start - 2));
    }
    return true;
  }

  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }

  std::size_t at() const { return i_; }
  void Seek(std::size_t i) { i_ = i; }
  bool Eat(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }

 private:
  std::optional<std::pair<std::size_t, std::size_t>> Value(const std::vector<std::string>& path, std::size_t depth) {
    Space();
    const std::size_t start = i_;
    if (depth == path.size()) {
      if (!Skip()) return std::nullopt;
      return std::pair{start, i_};
    }
    if (i_ >= s_.size()) return std::nullopt;
    if (s_[i_] == '{') {
      ++i_;
      while (true) {
        Space();
        std::string key;
        if (!String(key) || !Eat(':')) return std::nullopt;
        // The first member with the key decides: a later duplicate is not tried, even when the
        // rest of the path fails below this one.
        if (key == path[depth]) return Value(path, depth + 1);
        Space();
        if (!Skip()) return std::nullopt;
        if (!Eat(',')) return std::nullopt;
      }
    }
    if (s_[i_] == '[') {
      ++i_;
      std::size_t wanted = 0;
      try {
        wanted = std::stoul(path[depth]);
      } catch (const std::exception&) {
        return std::nullopt;
      }
      // For index 5 in [1,2] both elements are skipped, no comma follows the second, and the
      // result is nullopt.
      for (std::size_t index = 0;; ++index) {
        Space();
        if (index == wanted) return Value(path, depth + 1);
        if (!Skip() || !Eat(',')) return std::nullopt;
      }
    }
    return std::nullopt;
  }

  // Past one value of any kind
  bool Skip() {
    Space();
    if (i_ >= s_.size()) return false;
    if (s_[i_] == '"') {
      std::string ignored;
      return String(ignored);
    }
    if (s_[i_] == '{' || s_[i_] == '[') {
      // One counter serves braces and brackets alike. Strings go through String, so the inner
      // brace of {"a":"}"} is not counted.
      int nesting = 0;
      while (i_ < s_.size()) {
        char c = s_[i_];
        if (c == '"') {
          std::string ignored;
          if (!String(ignored)) return false;
          continue;
        }
        ++i_;
        if (c == '{' || c == '[') ++nesting;
        if ((c == '}' || c == ']') && --nesting == 0) return true;
      }
      return false;
    }
    while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']' && s_[i_] != ' ' && s_[i_] != '\n' &&
           s_[i_] != '\r' && s_[i_] != '\t') {
      ++i_;
    }
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> LocateJsonPointer(std::string_view json, std::string_view pointer) {
  std::vector<std::string> path;
  if (!pointer.empty()) {
    if (pointer.front() != '/') return std::nullopt;
    std::string token;
    // i runs to size() itself so that the last token is pushed too. Escapes are undone in one
    // pass: ~01 gives ~ from ~0 and then a plain 1, so ~1 and not /.
    for (std::size_t i = 1; i <= pointer.size(); ++i) {
      if (i == pointer.size() || pointer[i] == '/') {
        path.push_back(token);
        token.clear();
      } else if (pointer[i] == '~' && i + 1 < pointer.size() && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
        token += pointer[++i] == '0' ? '~' : '/';
      } else {
        token += pointer[i];
      }
    }
  }
  return Scanner(json).Find(path);
}

std::vector<std::size_t> FindJsonMembers(std::string_view json, std::string_view key, std::string_view value) {
  std::vector<std::size_t> out;
  const std::string quotedKey = nlohmann::json(std::string(key)).dump();
  for (std::size_t at = json.find(quotedKey); at != std::string_view::npos; at = json.find(quotedKey, at + 1)) {
    Scanner s(json);
    s.Seek(at + quotedKey.size());
    // The same quoted text can also stand as a value; the colon tells a key from it.
    if (!s.Eat(':')) continue;
    s.Space();
    const std::size_t start = s.at();
    std::string text;
    if (s.String(text) && text == value) out.push_back(start);
  }
  return out;
}

}  // namespace tovalen::app::lsp
