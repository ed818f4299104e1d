#include "game/story/script_parser.hpp"

#include <cstdint>

#include "engine/text/utf8.hpp"

namespace tovalen {
namespace {

constexpr std::string_view FullWidthColon = "\xEF\xBC\x9A";  // U+FF1A
constexpr std::string_view Narrator = "旁白";

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Byte length of the white-space code point starting at s[i], or 0 when it is none.
// Only the handful of white-space code points are recognised, without a full decode.
std::size_t WhiteSpaceAt(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return IsAsciiSpace(c) ? 1 : 0;
  std::size_t n = s.size() - i;
  auto b1 = n > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
  auto b2 = n > 2 ? static_cast<unsigned char>(s[i + 2]) : 0;
  if (c == 0xC2) return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;
  if (c == 0xE1) return (b1 == 0x9A && b2 == 0x80) ? 3 : 0;  // U+1680
  if (c == 0xE3) return (b1 == 0x80 && b2 == 0x80) ? 3 : 0;  // U+3000
  if (c == 0xE2) {
    if (b1 == 0x80) return ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) ? 3 : 0;
    if (b1 == 0x81) return b2 == 0x9F ? 3 : 0;  // U+205F
  }
  return 0;
}

// Lead byte of the code point that ends at s[end - 1] (at most 3 bytes back)
std::size_t LastCodePointStart(std::string_view s, std::size_t end) {
  std::size_t start = end - 1;
  for (int k = 0; k < 3 && start > 0; ++k) {
    if ((static_cast<unsigned char>(s[start]) & 0xC0) != 0x80) break;
    --start;
  }
  return start;
}

// Finds the first ':' or '：'; `sepLen` receives its byte length
std::size_t FindColon(std::string_view s, std::size_t& sepLen) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ':') {
      sepLen = 1;
      return i;
    }
    if (s[i] == FullWidthColon[0] && s.substr(i, 3) == FullWidthColon) {
      sepLen = 3;
      return i;
    }
  }
  return std::string_view::npos;
}

std::string_view After(std::string_view s, std::size_t n) { return TrimScriptText(s.substr(n)); }

}  // namespace

std::string_view TrimScriptText(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t n = WhiteSpaceAt(s, begin);
    if (n == 0) break;
    begin += n;
  }
  std::size_t end = s.size();
  while (end > begin) {
    std::size_t start = LastCodePointStart(s, end);
    if (start < begin || WhiteSpaceAt(s, start) != end - start) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

VNNode ParseNode(std::string_view line) {
  VNNode node;
  std::string_view rest = TrimScriptText(line.substr(5));  // "#NODE" is five characters
  int field = 0;
  bool hasTitle = false;
  for (;;) {
    std::size_t bar = rest.find('|');
    std::string_view piece = TrimScriptText(rest.substr(0, bar));
    if (field == 0) {
      node.nodeId.assign(piece);
    } else if (field == 1) {
      node.title.assign(piece);
      hasTitle = true;
    } else if (tv::text::StartsWithIgnoreCase(piece, "NEXT")) {
      node.nextNodeId.assign(After(piece, 4));
    }
    ++field;
    if (bar == std::string_view::npos) break;
    rest = rest.substr(bar + 1);
  }
  if (!hasTitle) node.title = node.nodeId;
  return node;
}

CommandKeyword ParseCommand(std::string_view line, VNNode& node, VNLine& pending, bool& hasPending) {
  using tv::text::StartsWithIgnoreCase;
  // First match wins: "@BGM" before "@BG", so "@BGmorning" is music "orning"
  if (StartsWithIgnoreCase(line, "@CLEAR")) {
    pending.clearCharacters = true;
    hasPending = true;
    return CommandKeyword::Clear;
  }
  if (StartsWithIgnoreCase(line, "@BGM")) {
    pending.bgmId.assign(After(line, 4));
    hasPending = true;
    return CommandKeyword::Bgm;
  }
  if (StartsWithIgnoreCase(line, "@AMB")) {
    pending.ambId.assign(After(line, 4));
    hasPending = true;
    return CommandKeyword::Amb;
  }
  if (StartsWithIgnoreCase(line, "@SFX")) {
    pending.sfxId.assign(After(line, 4));
    hasPending = true;
    return CommandKeyword::Sfx;
  }
  if (StartsWithIgnoreCase(line, "@BG")) {
    pending.backgroundId.assign(After(line, 3));
    hasPending = true;
    return CommandKeyword::Bg;
  }
  if (StartsWithIgnoreCase(line, "@NEXT")) {
    node.nextNodeId.assign(After(line, 5));
    return CommandKeyword::Next;
  }
  if (StartsWithIgnoreCase(line, "@CHOICE")) {
    std::string_view arg = After(line, 7);
    std::size_t arrow = arg.find("->");
    if (arrow == std::string_view::npos) return CommandKeyword::ChoiceWithoutArrow;
    pending.choices.push_back(VNChoice{std::string(TrimScriptText(arg.substr(0, arrow))),
                                       std::string(TrimScriptText(arg.substr(arrow + 2)))});
    hasPending = true;
    return CommandKeyword::Choice;
  }
  return CommandKeyword::Unknown;
}

void ParseDialogue(std::string_view raw, VNLine& d) {
  std::size_t sepLen = 0;
  std::size_t colon = FindColon(raw, sepLen);
  if (colon == std::string_view::npos) {
    d.text.assign(raw);
    return;
  }
  std::string_view speaker = TrimScriptText(raw.substr(0, colon));
  d.text.assign(TrimScriptText(raw.substr(colon + sepLen)));
  if (speaker.empty() || speaker == Narrator) return;

  std::size_t open = speaker.find('[');
  std::size_t close = speaker.rfind(']');
  if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
    d.speakerName.assign(TrimScriptText(speaker.substr(0, open)));
    std::string_view inner = speaker.substr(open + 1, close - open - 1);
    std::string* targets[3] = {&d.speakerId, &d.position, &d.expression};
    for (int item = 0; item < 3; ++item) {
      std::size_t comma = inner.find(',');
      targets[item]->assign(TrimScriptText(inner.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      inner = inner.substr(comma + 1);
    }
  } else {
    d.speakerName.assign(speaker);
    d.speakerId.assign(speaker);
  }
  if (d.position.empty()) d.position = "Center";
  if (d.expression.empty()) d.expression = "normal";
}

void ParseScript(std::string_view txt, NodeMap& nodes, ScriptObserver* observer) {
  VNNode* current = nullptr;
  VNLine pending;
  bool hasPending = false;
  // Only touched when an observer listens
  ScriptLineEvent event;
  auto report = [&](ScriptLineKind kind) {
    event.kind = kind;
    event.node = current;
    event.pending = &pending;
    event.hasPending = hasPending;
    observer->OnLine(event);
  };

  std::size_t pos = 0;
  std::size_t number = 0;
  const std::size_t size = txt.size();
  while (pos <= size) {
    // One piece per line end: LF, CRLF or a lone CR; a trailing end yields an empty piece
    std::size_t end = pos;
    while (end < size && txt[end] != '\n' && txt[end] != '\r') ++end;
    std::string_view line = TrimScriptText(txt.substr(pos, end - pos));
    if (end < size && txt[end] == '\r' && end + 1 < size && txt[end + 1] == '\n') ++end;
    pos = end + 1;
    ++number;
    if (observer) event = ScriptLineEvent{number, line};

    if (line.empty()) {
      if (observer) report(ScriptLineKind::Blank);
      continue;
    }
    if (line.starts_with("//")) {
      if (observer) report(ScriptLineKind::Comment);
      continue;
    }
    if (tv::text::StartsWithIgnoreCase(line, "#NODE")) {
      VNNode parsed = ParseNode(line);
      std::string key = parsed.nodeId;
      current = &nodes.Set(std::move(key), std::move(parsed));
      if (observer) event.droppedPending = hasPending;
      pending = VNLine{};
      hasPending = false;
      if (observer) report(ScriptLineKind::Header);
      continue;
    }
    if (!current) {
      current = &nodes.Set("prologue", VNNode{"prologue", "自动节点", {}, {}});
      if (observer) event.openedPrologue = true;
    }
    if (line.front() == '@') {
      CommandKeyword keyword = ParseCommand(line, *current, pending, hasPending);
      if (observer) {
        event.keyword = keyword;
        report(ScriptLineKind::Command);
      }
      continue;
    }
    VNLine d = hasPending ? std::move(pending).CloneVisualsOnly() : VNLine{};
    ParseDialogue(line, d);
    current->lines.push_back(std::move(d));
    pending = VNLine{};
    hasPending = false;
    if (observer) report(ScriptLineKind::Dialogue);
  }
  if (observer) observer->OnEnd(number, hasPending);
}

}  // namespace tovalen
