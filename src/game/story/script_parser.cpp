#include "game/story/script_parser.hpp"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Finds the first ':' or '：'; `sepLen` receives its byte length
std::size_t FindColon(std::string_view s, std::size_t& sepLen) {
  std::size_t ascii = s.find(':');
  // The full-width colon only counts before the first ASCII one
  std::size_t wide = s.substr(0, ascii).find(FullWidthColon);
  if (wide != std::string_view::npos) {
    sepLen = 3;
    return wide;
  }
  sepLen = 1;
  return ascii;
}

std::string_view After(std::string_view s, std::size_t n) { return TrimScriptText(s.substr(n)); }

// Byte length of the white-space code point that ends at s[end - 1], or 0 when it is none
std::size_t WhiteSpaceBefore(std::string_view s, std::size_t end) {
  auto at = [&](std::size_t back) { return static_cast<unsigned char>(s[end - back]); };
  unsigned char c = at(1);
  if (c < 0x80) return IsAsciiSpace(c) ? 1 : 0;
  if (end >= 2 && at(2) == 0xC2) return (c == 0x85 || c == 0xA0) ? 2 : 0;
  if (end < 3) return 0;
  unsigned char b0 = at(3);
  unsigned char b1 = at(2);
  bool ws = (b0 == 0xE1 && b1 == 0x9A && c == 0x80) || (b0 == 0xE3 && b1 == 0x80 && c == 0x80) ||
            (b0 == 0xE2 && b1 == 0x80 && ((c >= 0x80 && c <= 0x8A) || c == 0xA8 || c == 0xA9 || c == 0xAF)) ||
            (b0 == 0xE2 && b1 == 0x81 && c == 0x9F);
  return ws ? 3 : 0;
}

// The first " if " (any letter case, white space on both sides) in a choice's target part
std::size_t FindChoiceIf(std::string_view target) {
  for (std::size_t i = 1; i + 3 < target.size(); ++i) {
    if ((target[i] == 'i' || target[i] == 'I') && (target[i + 1] == 'f' || target[i + 1] == 'F') &&
        IsAsciiSpace(static_cast<unsigned char>(target[i - 1])) && IsAsciiSpace(static_cast<unsigned char>(target[i + 2])))
      return i;
  }
  return std::string_view::npos;
}

}  // namespace

VNChoice ParseChoice(std::string_view text, std::string_view targetPart) {
  VNChoice choice{std::string(text), {}};
  std::size_t at = FindChoiceIf(targetPart);
  if (at == std::string_view::npos) {
    choice.targetNodeId.assign(TrimScriptText(targetPart));
  } else {
    choice.targetNodeId.assign(TrimScriptText(targetPart.substr(0, at)));
    choice.condition = ParseCondition(TrimScriptText(targetPart.substr(at + 2)));
  }
  return choice;
}

namespace {

}  // namespace

std::string_view TrimScriptText(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  // Most lines start with a character that is no white space of any kind: a printable
  // ASCII byte or a lead byte no white-space code point has
  while (begin < end) {
    auto front = static_cast<unsigned char>(s[begin]);
    if ((front > 0x20 && front < 0x7F) || front >= 0xE4) break;
    std::size_t n = WhiteSpaceAt(s, begin);
    if (n == 0) break;
    begin += n;
  }
  while (end > begin) {
    std::size_t n = WhiteSpaceBefore(s, end);
    if (n == 0 || n > end - begin) break;
    end -= n;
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

CommandKeyword ParseCommand(std::string_view line, CommandTarget& target) {
  const StoryCommand* command = MatchStoryCommand(line);
  if (!command) return CommandKeyword::Unknown;
  CommandKeyword read = command->apply(command->Argument(line), target);
  if (command->feedsPending && read == command->keyword) target.hasPending = true;
  return read;
}

CommandKeyword ParseCommand(std::string_view line, VNNode& node, VNLine& pending, bool& hasPending) {
  ScriptDefinitions definitions;
  std::vector<OpenIfBlock> blocks;
  CommandTarget target{node, pending, hasPending, definitions, blocks};
  return ParseCommand(line, target);
}

namespace {

// The speaker part of a dialogue line (before the first colon, trimmed) and its text
struct DialogueParts {
  bool hasColon = false;
  std::string_view speaker;
  std::string_view text;
};

DialogueParts SplitDialogue(std::string_view raw) {
  std::size_t sepLen = 0;
  std::size_t colon = FindColon(raw, sepLen);
  if (colon == std::string_view::npos) return {false, {}, raw};
  return {true, TrimScriptText(raw.substr(0, colon)), TrimScriptText(raw.substr(colon + sepLen))};
}

bool IsNarrator(std::string_view speaker) { return speaker.empty() || speaker == Narrator; }

template <class T>
constexpr bool IsList = false;
template <class T>
constexpr bool IsList<std::vector<T>> = true;

// A Stage command's changes with a line's own over them: a set value of the line wins and
// takes its transition (the row after it) along; lists are the command's then the line's
void TakeOwnChanges(LineStage& stage, LineStage own) {
  bool tookAbove = false;
  ForEachStageField([&](const auto& field) {
    using T = typename std::remove_cvref_t<decltype(field)>::Type;
    T& into = stage.*field.member;
    T& from = own.*field.member;
    if constexpr (std::is_same_v<T, StageTransition>) {
      if (tookAbove) into = from;
    } else if constexpr (IsList<T>) {
      into.insert(into.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    } else {
      tookAbove = !(from == T{});
      if (tookAbove) into = std::move(from);
    }
  });
}

// The speaker fields from a speaker part that is not narration
LineSpeaker SpeakerFromPart(std::string_view speaker) {
  LineSpeaker s;
  std::size_t open = speaker.find('[');
  std::size_t close = speaker.rfind(']');
  if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
    s.speakerName.assign(TrimScriptText(speaker.substr(0, open)));
    std::string_view inner = speaker.substr(open + 1, close - open - 1);
    std::string* targets[3] = {&s.speakerId, &s.position, &s.expression};
    for (int item = 0; item < 3; ++item) {
      std::size_t comma = inner.find(',');
      targets[item]->assign(TrimScriptText(inner.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      inner = inner.substr(comma + 1);
    }
  } else {
    s.speakerName.assign(speaker);
    s.speakerId.assign(speaker);
  }
  if (s.position.empty()) s.position = "Center";
  if (s.expression.empty()) s.expression = "normal";
  return s;
}

// Splits the text into lines at LF, CRLF and lone CR; every line end yields a piece, so a
// text ending in a line end has an empty last piece
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view txt)
      : pos_(txt.data()), end_(txt.data() + txt.size()), nextCr_(Find(pos_, '\r')) {}

  // The next piece, or false after the last one
  bool Next(std::string_view& piece) {
    if (done_) return false;
    if (nextCr_ < pos_) nextCr_ = Find(pos_, '\r');
    const char* lf = Find(pos_, '\n');
    const char* stop = lf < nextCr_ ? lf : nextCr_;
    piece = std::string_view(pos_, static_cast<std::size_t>(stop - pos_));
    if (stop == end_) {
      done_ = true;
    } else {
      pos_ = stop + 1;
      if (*stop == '\r' && pos_ < end_ && *pos_ == '\n') ++pos_;
    }
    return true;
  }

 private:
  const char* Find(const char* from, char c) const {
    const void* hit = from < end_ ? std::memchr(from, c, static_cast<std::size_t>(end_ - from)) : nullptr;
    return hit ? static_cast<const char*>(hit) : end_;
  }

  const char* pos_;
  const char* end_;
  const char* nextCr_;
  bool done_ = false;
};

// The state of one parse: the current node, the pending line, the current node's speakers
class ScriptReader {
 public:
  ScriptReader(NodeMap& nodes, ScriptObserver* observer, ScriptDefinitions& definitions)
      : nodes_(nodes), observer_(observer), definitions_(definitions) {}

  void Read(std::string_view txt) {
    LineSplitter lines(txt);
    std::string_view piece;
    while (lines.Next(piece)) {
      std::string_view line = TrimScriptText(piece);
      ++number_;
      if (observer_) event_ = ScriptLineEvent{number_, line};
      HandleLine(line);
    }
    FinishNode();
    if (observer_) observer_->OnEnd(number_, hasPending_);
  }

 private:
  void HandleLine(std::string_view line) {
    if (line.empty()) return Report(ScriptLineKind::Blank);
    const char first = line.front();
    if (first == '/' && line.starts_with("//")) return Report(ScriptLineKind::Comment);
    if (first == '#' && tv::text::StartsWithIgnoreCase(line, "#NODE")) return Header(line);
    if (!current_ && first == '@') {
      // A story-wide definition before the first header opens no node
      const StoryCommand* command = MatchStoryCommand(line);
      if (command && command->storyWide) {
        VNNode scratch;
        CommandTarget target{scratch, pending_, hasPending_, definitions_, blocks_};
        CommandKeyword keyword = ParseCommand(line, target);
        if (!definitions_.characters.empty() && keyword == CommandKeyword::Char) {
          definitions_.characters.back().scriptLine = static_cast<std::uint32_t>(number_);
        }
        if (observer_) event_.keyword = keyword;
        return Report(ScriptLineKind::Command);
      }
    }
    if (!current_) {
      OpenNode("prologue", VNNode{"prologue", "自动节点", {}, {}});
      if (observer_) event_.openedPrologue = true;
    }
    if (first == '@') {
      const std::size_t commandsBefore = current_->commands.size();
      const std::size_t charactersBefore = definitions_.characters.size();
      CommandTarget target{*current_, pending_, hasPending_, definitions_, blocks_};
      CommandKeyword keyword = ParseCommand(line, target);
      // A flush may add a Stage command before the command itself: both get the line
      for (std::size_t i = commandsBefore; i < current_->commands.size(); ++i) {
        current_->commands[i].scriptLine = static_cast<std::uint32_t>(number_);
      }
      if (definitions_.characters.size() != charactersBefore) {
        definitions_.characters.back().scriptLine = static_cast<std::uint32_t>(number_);
      }
      if (observer_) event_.keyword = keyword;
      return Report(ScriptLineKind::Command);
    }
    Dialogue(line);
    Report(ScriptLineKind::Dialogue);
  }

  void Header(std::string_view line) {
    VNNode parsed = ParseNode(line);
    std::string key = parsed.nodeId;
    OpenNode(std::move(key), std::move(parsed));
    if (observer_) event_.droppedPending = hasPending_;
    ClearPending();
    Report(ScriptLineKind::Header);
  }

  void OpenNode(std::string key, VNNode node) {
    FinishNode();
    current_ = &nodes_.Set(std::move(key), std::move(node));
    // Nodes of a script tend to be alike: room for as much as the last one held saves
    // growing the buffers line by line
    current_->lines.Reserve(lastText_, lastLines_, lastStaged_);
  }

  void FinishNode() {
    CloseOpenBlocks();
    if (current_) {
      lastText_ = current_->lines.textBytes();
      lastLines_ = current_->lines.size();
      lastStaged_ = current_->lines.stagedCount();
      current_->lines.ShrinkToFit();
    }
    recentSpeakers_.clear();
    speakerNumbers_.clear();
    lastSpeaker_ = {};
    lastSpeakerNumber_ = 0;
  }

  void Dialogue(std::string_view line) {
    DialogueParts parts = SplitDialogue(line);
    std::uint32_t speaker = parts.hasColon && !IsNarrator(parts.speaker) ? SpeakerNumber(parts.speaker) : 0;
    if (hasPending_) {
      LineStage stage = LineStage::Of(std::move(pending_));
      if (!stage.empty()) {
        current_->lines.AppendLine(parts.text, speaker, std::move(stage));
      } else {
        current_->lines.AppendLine(parts.text, speaker);
      }
      ClearPending();
    } else {
      current_->lines.AppendLine(parts.text, speaker);
    }
  }

  // The current node's number for a speaker part; the same part always reads the same.
  // A node has few speakers: a short list searched from its end, a map past that
  std::uint32_t SpeakerNumber(std::string_view part) {
    if (part == lastSpeaker_ && lastSpeakerNumber_ != 0) return lastSpeakerNumber_;
    std::uint32_t number = 0;
    for (auto it = recentSpeakers_.rbegin(); it != recentSpeakers_.rend() && number == 0; ++it) {
      if (it->first == part) number = it->second;
    }
    if (number == 0 && recentSpeakers_.size() == RecentSpeakers) {
      auto found = speakerNumbers_.find(part);
      if (found != speakerNumbers_.end()) number = found->second;
    }
    if (number == 0) {
      number = current_->lines.AddSpeaker(SpeakerFromPart(part));
      if (recentSpeakers_.size() < RecentSpeakers) {
        recentSpeakers_.emplace_back(part, number);
      } else {
        speakerNumbers_.emplace(part, number);
      }
    }
    lastSpeaker_ = part;
    lastSpeakerNumber_ = number;
    return number;
  }

  // Blocks still open where the node ends were never closed: their @IF and @ELSE do
  // nothing (the lines play as written), as before blocks existed, and the changes they
  // moved go back to the line that would have taken them
  void CloseOpenBlocks() {
    std::vector<int> moved;
    for (const OpenIfBlock& open : blocks_) {
      if (open.ifStage >= 0) moved.push_back(open.ifStage);
      if (open.elseStage >= 0) moved.push_back(open.elseStage);
    }
    std::sort(moved.begin(), moved.end());
    for (auto it = moved.rbegin(); it != moved.rend() && current_; ++it) GiveBackToLine(current_->commands[*it]);
    for (const OpenIfBlock& open : blocks_) {
      if (open.dead || !current_) continue;
      auto inert = [&](std::uint32_t index) {
        VNNodeCommand& c = current_->commands[index];
        c.blockLine = c.beforeLine;
        c.blockCommand = index + 1;
      };
      inert(open.blockCommand);
      if (open.hasElse) inert(open.elseCommand);
    }
    blocks_.clear();
  }

  // A Stage command's changes under those of the line it stands before (the line's own
  // win, as the later command of a kind does); past the last line they are dropped
  void GiveBackToLine(VNNodeCommand& c) {
    LineStage stage = std::move(c.stage);
    c.stage = {};
    if (c.beforeLine >= current_->lines.size()) return;
    if (const LineStage* own = current_->lines.StageOf(c.beforeLine)) TakeOwnChanges(stage, *own);
    current_->lines.SetStage(c.beforeLine, std::move(stage));
  }

  // Commands only write the stage fields: clearing those clears the pending line
  void ClearPending() {
    LineStage{}.ApplyTo(pending_);
    hasPending_ = false;
  }

  void Report(ScriptLineKind kind) {
    if (!observer_) return;
    event_.kind = kind;
    event_.node = current_;
    event_.definitions = &definitions_;
    event_.pending = &pending_;
    event_.hasPending = hasPending_;
    observer_->OnLine(event_);
  }

  NodeMap& nodes_;
  ScriptObserver* observer_;
  ScriptDefinitions& definitions_;
  std::vector<OpenIfBlock> blocks_;  // the current node's open @IF blocks
  VNNode* current_ = nullptr;
  VNLine pending_;
  bool hasPending_ = false;
  std::size_t number_ = 0;
  ScriptLineEvent event_;  // only touched when an observer listens
  // Speaker parts (views into the script text) seen in the current node: the first few in
  // a list, the rest in a map
  static constexpr std::size_t RecentSpeakers = 16;
  std::vector<std::pair<std::string_view, std::uint32_t>> recentSpeakers_;
  std::unordered_map<std::string_view, std::uint32_t> speakerNumbers_;
  std::string_view lastSpeaker_;
  std::uint32_t lastSpeakerNumber_ = 0;
  // The sizes of the node finished last
  std::size_t lastText_ = 0;
  std::size_t lastLines_ = 0;
  std::size_t lastStaged_ = 0;
};

}  // namespace

void ParseDialogue(std::string_view raw, VNLine& d) {
  DialogueParts parts = SplitDialogue(raw);
  d.text.assign(parts.text);
  if (!parts.hasColon || IsNarrator(parts.speaker)) return;
  LineSpeaker s = SpeakerFromPart(parts.speaker);
  d.speakerName = std::move(s.speakerName);
  d.speakerId = std::move(s.speakerId);
  d.position = std::move(s.position);
  d.expression = std::move(s.expression);
}

void ParseScript(std::string_view txt, NodeMap& nodes, ScriptObserver* observer, ScriptDefinitions* definitions) {
  ScriptDefinitions scratch;
  ScriptReader(nodes, observer, definitions ? *definitions : scratch).Read(txt);
}

}  // namespace tovalen
