/*
 * Builds the ids that key translatable texts and reads their kind back from the id alone. Story
 * ids join the node id with a hash of the text and a repeat number, while name and scene ids are a
 * fixed prefix plus the given string. ParseTextId undoes the story form from the right: repeat,
 * hash, then choice infix. Builders and parser share the same constants and must change together.
 */
#include "game/translation/translation_ids.hpp"

#include <map>

namespace tovalen {

namespace {

constexpr std::string_view ChoiceInfix = ":choice";
constexpr std::string_view NamePrefix = "character:";
constexpr std::string_view ScenePrefix = "scene:";

// Ids of texts in order, the n-th repeat of an id getting ":n"
class IdCounter {
 public:
  std::string Next(std::string base) {
    int n = ++seen_[base];
    if (n > 1) base += ":" + std::to_string(n);
    return base;
  }

 private:
  std::map<std::string, int, std::less<>> seen_;
};

bool IsHash(std::string_view s) {
  // TextHash writes exactly eight lowercase digits, so uppercase or shorter forms are refused.
  if (s.size() != 8) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Accepts just what IdCounter can append: counting starts at 2 and has no leading zeros, so "2"
// and "12" pass while "0", "1" and "02" do not.
bool IsRepeat(std::string_view s) {
  if (s.empty() || s[0] == '0') return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return s != "1";
}

}  // namespace

std::string TextHash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) {
    // Without the cast, a byte from 0x80 up would be sign-extended where char is signed, and
    // non-ASCII texts would hash differently between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  static constexpr char Digits[] = "0123456789abcdef";
  std::string out(8, '0');
  // Fills from the last digit with the low four bits, so small values keep their leading zeros:
  // 0x2a gives "0000002a".
  for (int i = 7; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = Digits[h & 0xF];
  return out;
}

std::string CharacterNameId(std::string_view characterId) { return std::string(NamePrefix) + std::string(characterId); }

std::string SceneTextId(std::string_view elementPath) { return std::string(ScenePrefix) + std::string(elementPath); }

NodeTextIds NodeTextIdsOf(const VNNode& node) {
  NodeTextIds ids;
  IdCounter lines;
  IdCounter choices;
  const std::size_t count = node.lines.size();
  ids.lines.reserve(count);
  // Sized for every line, so a line without choices still has an empty list at its index.
  ids.choices.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    ids.lines.push_back(lines.Next(node.nodeId + ":" + TextHash(node.lines.TextOf(i))));
    if (const LineStage* stage = node.lines.StageOf(i)) {
      for (const VNChoice& c : stage->choices) {
        ids.choices[i].push_back(choices.Next(node.nodeId + std::string(ChoiceInfix) + ":" + TextHash(c.text)));
      }
    }
  }
  return ids;
}

namespace {

// "<node>:<hash>" or "<node>:choice:<hash>", the repeat already taken off
std::optional<TextIdParts> ParseStoryId(std::string_view rest) {
  // Searching from the right keeps a node id with colons whole: "a:b:1c2b3a4f" gives node "a:b".
  std::size_t colon = rest.rfind(':');
  if (colon == std::string_view::npos || !IsHash(rest.substr(colon + 1))) return std::nullopt;
  rest = rest.substr(0, colon);
  if (rest.ends_with(ChoiceInfix)) {
    rest.remove_suffix(ChoiceInfix.size());
    return TextIdParts{TextKind::Choice, std::string(rest)};
  }
  return TextIdParts{TextKind::Line, std::string(rest)};
}

}  // namespace

std::optional<TextIdParts> ParseTextId(std::string_view id) {
  // Story texts first: a node may be named "character" or "scene"
  if (std::size_t colon = id.rfind(':'); colon != std::string_view::npos && IsRepeat(id.substr(colon + 1))) {
    // An all-digit hash also looks like a repeat. For "ch01:12345678" the rest, "ch01", fails to
    // parse here, and the whole id is then tried below.
    if (auto parts = ParseStoryId(id.substr(0, colon))) return parts;
  }
  if (auto parts = ParseStoryId(id)) return parts;
  if (id.starts_with(NamePrefix) && id.size() > NamePrefix.size()) return TextIdParts{TextKind::Name, {}};
  if (id.starts_with(ScenePrefix) && id.size() > ScenePrefix.size()) return TextIdParts{TextKind::Scene, {}};
  return std::nullopt;
}

const char* TextKindName(TextKind kind) {
  switch (kind) {
    case TextKind::Line: return "line";
    case TextKind::Choice: return "choice";
    case TextKind::Name: return "name";
    case TextKind::Scene: return "scene text";
  }
  return "text";
}

}  // namespace tovalen
