#include "app/story_analysis.hpp"

#include <algorithm>
#include <deque>
#include <filesystem>

#include "engine/assets/resource_loader.hpp"

namespace tovalen::app {

namespace fs = std::filesystem;

namespace {

// Commands that put something into the pending line (the rest act at once or not at all)
bool FeedsPending(CommandKeyword k) {
  const StoryCommand* command = FindStoryCommand(k);
  // The row found must also carry k as its own keyword, so a row returned for a different keyword
  // does not count.
  return command && command->feedsPending && k == command->keyword;
}

// Commands that move the stage changes waiting for a line to where they stand
bool FlushesPending(CommandKeyword k) {
  return k == CommandKeyword::Wait || k == CommandKeyword::Call || k == CommandKeyword::Return ||
         k == CommandKeyword::IfBlock || k == CommandKeyword::Else || k == CommandKeyword::End;
}

// Copies what each line did out of the parser's events; pointers in them die with the call
class Recorder : public ScriptObserver {
 public:
  explicit Recorder(StoryAnalysis& out) : out_(out) {}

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
    r.text = std::string(e.text);
    r.block = out_.blocks.size() - 1;
    NodeBlock& block = out_.blocks.back();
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
        FillCommand(r, e);
        if (e.keyword == CommandKeyword::Next) block.nextLine = e.number;
        if (FlushesPending(e.keyword)) KeepWaitingForLine();
        if (FeedsPending(e.keyword)) pending_.push_back(out_.lines.size());
        break;
      case ScriptLineKind::Dialogue: {
        const VNLine& d = e.node->lines.back();
        r.value = d.speakerId;
        r.label = d.speakerName;
        block.lineNumbers.push_back(e.number);
        pending_.clear();
        break;
      }
      case ScriptLineKind::Blank:
      case ScriptLineKind::Comment:
        break;
    }
    out_.lines.push_back(std::move(r));
  }

  void OnEnd(std::size_t lineCount, bool droppedPending) override {
    if (droppedPending) DropPending(0);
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

  void FillCommand(ScriptLineRecord& r, const ScriptLineEvent& e) {
    if (const StoryCommand* command = FindStoryCommand(e.keyword)) {
      command->record(CommandView{*e.node, *e.pending, *e.definitions}, &r.value, &r.label);
    }
  }

  // Stage commands moved where they stand (a wait, a call, a block's edge) can no longer be
  // dropped; choices and voices still wait for their line
  void KeepWaitingForLine() {
    std::erase_if(pending_, [&](std::size_t i) {
      CommandKeyword k = out_.lines[i].keyword;
      return k != CommandKeyword::Choice && k != CommandKeyword::Voice;
    });
  }

  void DropPending(std::size_t byLine) {
    for (std::size_t i : pending_) {
      out_.lines[i].dropped = true;
      out_.lines[i].droppedBy = byLine;
    }
    pending_.clear();
  }

  StoryAnalysis& out_;
  std::vector<std::size_t> pending_;  // records of commands waiting for a dialogue line
};

// The condition of the node's choice with this text and target, or "" when it has none
std::string ChoiceCondition(const VNNode& node, const std::string& text, const std::string& target) {
  for (const VNLine& l : node.lines) {
    for (const VNChoice& c : l.choices) {
      // Choices are matched by text and target, and one without a condition is passed over, so the
      // first conditional match answers.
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
  std::vector<std::vector<const ScriptLineRecord*>> choicesByBlock(a.blocks.size());
  for (const ScriptLineRecord& r : a.lines) {
    if (r.keyword == CommandKeyword::Choice && !r.dropped) choicesByBlock[r.block].push_back(&r);
  }
  for (const auto& entry : a.nodes) {
    const VNNode& node = entry.value();
    const NodeBlock* block = a.BlockOf(entry.key);
    if (block) {
      // The live block's choice commands that reached a line are the node's choices, in order
      for (const ScriptLineRecord* r : choicesByBlock[static_cast<std::size_t>(block - a.blocks.data())]) {
        edge(entry.key, r->value, true, r->label, r->number);
        a.edges.back().condition = ChoiceCondition(node, r->label, r->value);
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
  // The pointer leads into blocks and lasts only while that vector is not changed.
  return it == liveBlock.end() ? nullptr : &blocks[it->second];
}

const ScriptLineRecord* StoryAnalysis::Line(std::size_t number) const {
  // Records are in line order
  auto it = std::lower_bound(lines.begin(), lines.end(), number,
                             [](const ScriptLineRecord& r, std::size_t n) { return r.number < n; });
  // The search stops at the first record not before number, which may be a later line: with
  // records for 1, 2 and 4, asking for 3 finds 4 and gives null.
  return it != lines.end() && it->number == number ? &*it : nullptr;
}

std::vector<std::string> StoryAnalysis::BackgroundsOf(const VNNode& node) const {
  std::vector<std::string> ids;
  for (const VNLine& l : node.lines) {
    if (l.backgroundId.empty()) continue;
    bool seen = false;
    // Repeats are dropped whether or not they are adjacent: a, b, a gives a, b.
    for (const std::string& s : ids) seen = seen || s == l.backgroundId;
    if (!seen) ids.push_back(l.backgroundId);
  }
  return ids;
}

StoryAnalysis AnalyzeScript(std::string_view text, const std::string& startNodeId) {
  StoryAnalysis a;
  a.startNodeId = startNodeId;
  Recorder recorder(a);
  ParseScript(text, a.nodes, &recorder, &a.definitions);
  BuildGraph(a);
  return a;
}

std::optional<std::string> ReadScriptFile(const std::string& path, std::string* error) {
  std::error_code ec;
  // canonical fails for a path that does not exist and otherwise returns an absolute one, so even
  // a bare "story.txt" has a parent folder to use as the data root below.
  fs::path file = fs::canonical(path, ec);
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
  std::optional<std::string> text = loader.ReadDataFile(file.filename().string());
  if (!text) *error = path + ": cannot read";
  return text;
}

}  // namespace tovalen::app
