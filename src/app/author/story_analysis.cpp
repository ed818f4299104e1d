#include "app/author/story_analysis.hpp"

#include <algorithm>
#include <deque>
#include <filesystem>

#include "engine/assets/resource_loader.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen::app {

namespace fs = std::filesystem;

namespace {

// Commands that put something into the pending line (the rest act at once or not at all)
bool FeedsPending(CommandKeyword k) {
  const StoryCommand* command = FindStoryCommand(k);
  return command && command->feedsPending && k == command->keyword;
}

// Commands that move the stage changes waiting for a line to where they stand
bool FlushesPending(CommandKeyword k) {
  return k == CommandKeyword::Wait || k == CommandKeyword::Call || k == CommandKeyword::Return ||
         k == CommandKeyword::IfBlock || k == CommandKeyword::Else || k == CommandKeyword::End;
}

}  // namespace

// Packs records into a ScriptLines (its friend)
class ScriptLinesWriter {
 public:
  ScriptLinesWriter(ScriptLines& lines, std::string_view source) : l_(lines) {
    l_.source_ = source;
    // At most a record a line: reserved once rather than grown (pages of it never written
    // are never touched)
    l_.packed_.reserve(static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n')) + 1);
  }

  void Add(const ScriptLineRecord& r) {
    ScriptLines::Packed p;
    const char* begin = l_.source_.data();
    if (r.text.data() >= begin && r.text.data() + r.text.size() <= begin + l_.source_.size()) {
      p.textStart = static_cast<std::uint64_t>(r.text.data() - begin);
    } else {
      p.textStart = OwnText | Intern(r.text);  // not in the source (never from ParseScript)
    }
    p.textSize = static_cast<std::uint32_t>(r.text.size());
    p.number = static_cast<std::uint32_t>(r.number);
    p.block = static_cast<std::uint32_t>(r.block);
    p.value = Intern(r.value);
    p.label = Intern(r.label);
    p.kind = r.kind;
    p.keyword = r.keyword;
    p.droppedPendingHere = r.droppedPendingHere;
    if (!r.next.empty()) l_.next_[l_.packed_.size()] = Intern(r.next);
    l_.packed_.push_back(p);
  }
  void Drop(std::size_t i, std::size_t byLine) {
    l_.packed_[i].dropped = true;
    if (byLine) l_.droppedBy_[i] = byLine;
  }
  CommandKeyword Keyword(std::size_t i) const { return l_.packed_[i].keyword; }
  // The look-up of strings is for writing only (its keys are views into the strings)
  void Finish() { l_.stringIndex_ = {}; }
  std::size_t size() const { return l_.packed_.size(); }

  static constexpr std::uint64_t OwnText = std::uint64_t(1) << 63;

 private:
  std::uint32_t Intern(std::string_view s) {
    if (s.empty()) return 0;
    auto it = l_.stringIndex_.find(s);
    if (it != l_.stringIndex_.end()) return it->second;
    const auto index = static_cast<std::uint32_t>(l_.strings_.size());
    l_.strings_.emplace_back(s);
    l_.stringIndex_.emplace(l_.strings_.back(), index);
    return index;
  }

  ScriptLines& l_;
};

ScriptLineRecord ScriptLines::operator[](std::size_t i) const {
  const Packed& p = packed_[i];
  ScriptLineRecord r;
  r.number = p.number;
  r.kind = p.kind;
  r.keyword = p.keyword;
  if (p.textStart & ScriptLinesWriter::OwnText) {
    r.text = strings_[static_cast<std::size_t>(p.textStart & ~ScriptLinesWriter::OwnText)];
  } else {
    r.text = source_.substr(static_cast<std::size_t>(p.textStart), p.textSize);
  }
  r.block = p.block;
  r.value = strings_[p.value];
  r.label = strings_[p.label];
  if (auto it = next_.find(i); it != next_.end()) r.next = strings_[it->second];
  r.droppedPendingHere = p.droppedPendingHere;
  r.dropped = p.dropped;
  if (auto it = droppedBy_.find(i); it != droppedBy_.end()) r.droppedBy = it->second;
  return r;
}

namespace {

// Copies what each line did out of the parser's events; pointers in them die with the call
class Recorder : public ScriptObserver {
 public:
  Recorder(StoryAnalysis& out, std::string_view text) : out_(out), lines_(out.lines, text) {}

  void OnLine(const ScriptLineEvent& e) override {
    if (e.kind == ScriptLineKind::Blank || e.kind == ScriptLineKind::Comment) return;
    // A definition before the first header belongs to no node; lint reads it from the
    // definitions (their script lines)
    if (!e.node) return;
    if (e.kind == ScriptLineKind::Header) {
      if (e.droppedPending) DropPending(e.number);
      pending_.clear();
      OpenBlock(e.node->nodeId, e.node->title, e.number, false);
    } else if (e.openedPrologue) {
      OpenBlock(e.node->nodeId, e.node->title, e.number, true);
    }

    ScriptLineRecord r;
    r.number = e.number;
    r.kind = e.kind;
    r.text = e.text;
    r.block = out_.blocks.size() - 1;
    NodeBlock& block = out_.blocks.back();
    std::string value, label;  // a command's, as its record function gives them
    switch (e.kind) {
      case ScriptLineKind::Header:
        r.value = e.node->nodeId;
        r.label = e.node->title;
        r.next = e.node->nextNodeId;
        r.droppedPendingHere = e.droppedPending;
        if (!e.node->nextNodeId.empty()) block.nextLine = e.number;
        break;
      case ScriptLineKind::Command:
        r.keyword = e.keyword;
        if (const StoryCommand* command = FindStoryCommand(e.keyword)) {
          command->record(CommandView{*e.node, *e.pending, *e.definitions}, &value, &label);
        }
        r.value = value;
        r.label = label;
        if (e.keyword == CommandKeyword::Next) block.nextLine = e.number;
        if (FlushesPending(e.keyword)) KeepWaitingForLine();
        if (FeedsPending(e.keyword)) pending_.push_back(lines_.size());
        break;
      case ScriptLineKind::Dialogue: {
        const VNLine& d = e.node->lines.back();
        value = d.speakerId;  // the node's lines are built on reading: keep them while recording
        label = d.speakerName;
        r.value = value;
        r.label = label;
        block.lineNumbers.push_back(e.number);
        pending_.clear();
        break;
      }
      case ScriptLineKind::Blank:
      case ScriptLineKind::Comment:
        break;
    }
    lines_.Add(r);
  }

  void OnEnd(std::size_t lineCount, bool droppedPending) override {
    if (droppedPending) DropPending(0);
    lines_.Finish();
    out_.droppedAtEnd = droppedPending;
    out_.lineCount = lineCount;
  }

 private:
  void OpenBlock(const std::string& id, const std::string& title, std::size_t line, bool automatic) {
    auto it = out_.liveBlock.find(id);
    if (it != out_.liveBlock.end()) {
      out_.blocks[it->second].live = false;
      out_.blocks[it->second].replacedAt = line;
    }
    NodeBlock b;
    b.id = id;
    b.title = title;
    b.header = automatic ? 0 : line;
    b.firstLine = line;
    b.automatic = automatic;
    out_.liveBlock[id] = out_.blocks.size();
    out_.blocks.push_back(std::move(b));
  }

  // Stage commands moved where they stand (a wait, a call, a block's edge) can no longer be
  // dropped; choices and voices still wait for their line
  void KeepWaitingForLine() {
    std::erase_if(pending_, [&](std::size_t i) {
      CommandKeyword k = lines_.Keyword(i);
      return k != CommandKeyword::Choice && k != CommandKeyword::Voice;
    });
  }

  void DropPending(std::size_t byLine) {
    for (std::size_t i : pending_) lines_.Drop(i, byLine);
    pending_.clear();
  }

  StoryAnalysis& out_;
  ScriptLinesWriter lines_;
  std::vector<std::size_t> pending_;  // records of commands waiting for a dialogue line
};

// The condition of the node's choice with this text and target, or "" when it has none
std::string ChoiceCondition(const VNNode& node, std::string_view text, std::string_view target) {
  for (const VNLine& l : node.lines) {
    for (const VNChoice& c : l.choices) {
      if (c.text == text && c.targetNodeId == target && c.condition) return c.condition->text;
    }
  }
  return "";
}

// Commands that start another node: @JUMP, @IF -> node, @CALL
bool LeadsToNode(VNNodeCommand::Kind kind) {
  switch (kind) {
    case VNNodeCommand::Kind::Jump:
    case VNNodeCommand::Kind::If:
    case VNNodeCommand::Kind::Call:
      return true;
    case VNNodeCommand::Kind::Set:
    case VNNodeCommand::Kind::Stage:
    case VNNodeCommand::Kind::Wait:
    case VNNodeCommand::Kind::Window:
    case VNNodeCommand::Kind::Return:
    case VNNodeCommand::Kind::Ending:
    case VNNodeCommand::Kind::Block:
    case VNNodeCommand::Kind::Else:
      return false;
  }
  return false;
}

// A node with an unconditional @JUMP or @RETURN after its last line never reaches its
// own end (the end of a called node returns, too: lint's call checks see to those)
bool EndsWithJump(const VNNode& node) {
  for (const VNNodeCommand& c : node.commands) {
    if ((c.kind == VNNodeCommand::Kind::Jump || c.kind == VNNodeCommand::Kind::Return) &&
        c.beforeLine == node.lines.size())
      return true;
  }
  return false;
}

void BuildGraph(StoryAnalysis& a) {
  if (const auto* first = a.nodes.First()) a.firstNode = first->key;
  a.startNode = a.nodes.Contains(a.startNodeId) && !a.startNodeId.empty() ? a.startNodeId : a.firstNode;

  // A target that names no node (or is empty) starts the first node, as playback does
  auto edge = [&](const std::string& from, const std::string& target, bool choice, std::string label,
                  std::size_t line) {
    StoryEdge e;
    e.from = from;
    e.target = target;
    e.fallback = target.empty() || !a.nodes.Contains(target);
    e.to = e.fallback ? a.firstNode : target;
    e.choice = choice;
    e.label = std::move(label);
    e.line = line;
    a.edges.push_back(std::move(e));
  };
  std::vector<std::vector<ScriptLineRecord>> choicesByBlock(a.blocks.size());
  for (const ScriptLineRecord& r : a.lines) {
    if (r.keyword == CommandKeyword::Choice && !r.dropped) choicesByBlock[r.block].push_back(r);
  }
  for (const auto& entry : a.nodes) {
    const VNNode& node = entry.value();
    const NodeBlock* block = a.BlockOf(entry.key);
    if (block) {
      // The live block's choice commands that reached a line are the node's choices, in order
      for (const ScriptLineRecord& r : choicesByBlock[static_cast<std::size_t>(block - a.blocks.data())]) {
        edge(entry.key, std::string(r.value), true, std::string(r.label), r.number);
        a.edges.back().condition = ChoiceCondition(node, r.label, r.value);
      }
    }
    for (const VNNodeCommand& c : node.commands) {
      if (!LeadsToNode(c.kind)) continue;
      edge(entry.key, c.targetNodeId, false, "", c.scriptLine);
      a.edges.back().jump = true;
      a.edges.back().call = c.kind == VNNodeCommand::Kind::Call;
      if (c.kind == VNNodeCommand::Kind::If) a.edges.back().condition = c.condition.text;
    }
    if (!node.nextNodeId.empty()) edge(entry.key, node.nextNodeId, false, "", block ? block->nextLine : 0);
  }

  if (a.startNode.empty()) return;
  std::unordered_map<std::string, std::vector<const StoryEdge*>> out;
  for (const StoryEdge& e : a.edges) out[e.from].push_back(&e);
  std::deque<std::string> queue{a.startNode};
  a.reachable.insert(a.startNode);
  while (!queue.empty()) {
    std::string id = std::move(queue.front());
    queue.pop_front();
    for (const StoryEdge* e : out[id]) {
      if (!e->to.empty() && a.reachable.insert(e->to).second) queue.push_back(e->to);
    }
  }
  for (const auto& entry : a.nodes) {
    const VNNode& node = entry.value();
    if (a.reachable.contains(entry.key) && node.nextNodeId.empty() && !EndsWithJump(node)) a.ends.insert(entry.key);
  }
}

}  // namespace

const NodeBlock* StoryAnalysis::BlockOf(std::string_view nodeId) const {
  auto it = liveBlock.find(std::string(nodeId));
  return it == liveBlock.end() ? nullptr : &blocks[it->second];
}

std::optional<ScriptLineRecord> StoryAnalysis::Line(std::size_t number) const {
  // Records are in line order
  std::size_t lo = 0, hi = lines.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (lines[mid].number < number) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo < lines.size() && lines[lo].number == number) return lines[lo];
  return std::nullopt;
}

std::vector<std::string> StoryAnalysis::BackgroundsOf(const VNNode& node) const {
  std::vector<std::string> ids;
  for (const VNLine& l : node.lines) {
    if (l.backgroundId.empty()) continue;
    bool seen = false;
    for (const std::string& s : ids) seen = seen || s == l.backgroundId;
    if (!seen) ids.push_back(l.backgroundId);
  }
  return ids;
}

StoryAnalysis AnalyzeScript(std::string_view text, const std::string& startNodeId) {
  StoryAnalysis a;
  a.startNodeId = startNodeId;
  Recorder recorder(a, text);
  ParseScript(text, a.nodes, &recorder, &a.definitions);
  BuildGraph(a);
  return a;
}

std::optional<std::string> ReadScriptFile(const std::string& path, std::string* error) {
  std::error_code ec;
  fs::path file = tv::RealPath(tv::Utf8Path(path), ec);
  if (!ec && !fs::exists(file, ec)) ec = std::make_error_code(std::errc::no_such_file_or_directory);
  if (ec) {
    *error = path + ": cannot open (" + ec.message() + ")";
    return std::nullopt;
  }
  if (!fs::is_regular_file(file, ec)) {
    *error = path + ": not a regular file";
    return std::nullopt;
  }
  // The game's own text reader: the data folder of a loader rooted at the file's folder
  tv::ResourceLoader loader;
  loader.SetDataRoot(file.parent_path());
  std::optional<std::string> text = loader.ReadDataFile(tv::PathUtf8(file.filename()));
  if (!text) *error = path + ": cannot read";
  return text;
}

}  // namespace tovalen::app
