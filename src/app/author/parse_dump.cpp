/*
 * Prints a parsed script as one JSON object: the node ids, then each node with its lines and
 * commands. ParseCommand reads the file and passes its text to WriteParsedStory, which runs the
 * parser once. That run fills the node map while LineNumbers, listening as an observer, notes
 * which script line each part came from. WriteNode then joins the two by node id and streams the
 * result.
 */
#include "app/author/parse_dump.hpp"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/author/json_stream.hpp"
#include "app/author/line_json.hpp"
#include "app/author/story_analysis.hpp"
#include "app/commands.hpp"
#include "app/run/story_value_json.hpp"

namespace tovalen::app {

namespace {

constexpr const char* ParseUsage = "usage: tovalen parse SCRIPT\n";

// Every command carries its script line and the dialogue index it precedes; the other keys depend
// on its kind. A kind added to the enum needs a case here, or it is written without a "kind".
nlohmann::ordered_json CommandJson(const VNNodeCommand& c) {
  nlohmann::ordered_json j = {{"line", c.scriptLine}, {"beforeLine", c.beforeLine}};
  switch (c.kind) {
    case VNNodeCommand::Kind::Set: {
      // Indexed by the operator's enum value, so the order must follow that enum.
      static constexpr const char* Operators[] = {"=", "+=", "-="};
      j["kind"] = "set";
      j["name"] = c.set.name;
      j["operator"] = Operators[static_cast<int>(c.set.op)];
      j["value"] = StoryValueToJson(c.set.value);
      break;
    }
    case VNNodeCommand::Kind::Jump:
      j["kind"] = "jump";
      j["targetNodeId"] = c.targetNodeId;
      break;
    case VNNodeCommand::Kind::If:
      j["kind"] = "if";
      j["condition"] = ConditionJson(c.condition);
      j["targetNodeId"] = c.targetNodeId;
      break;
    case VNNodeCommand::Kind::Stage:
      j["kind"] = "stage";
      j["backgroundId"] = c.stage.backgroundId;
      // Only the number of portraits is written, not the portraits.
      j["portraits"] = c.stage.portraits.size();
      break;
    case VNNodeCommand::Kind::Wait:
      j["kind"] = "wait";
      j["seconds"] = c.seconds;
      break;
    case VNNodeCommand::Kind::Window:
      j["kind"] = "window";
      j["show"] = c.show;
      break;
    case VNNodeCommand::Kind::Call:
      j["kind"] = "call";
      j["targetNodeId"] = c.targetNodeId;
      break;
    case VNNodeCommand::Kind::Return:
      j["kind"] = "return";
      break;
    case VNNodeCommand::Kind::Ending:
      j["kind"] = "ending";
      // An ending carries its title in the field other kinds use for a target node.
      j["title"] = c.targetNodeId;
      break;
    case VNNodeCommand::Kind::Block:
      j["kind"] = "ifBlock";
      j["condition"] = ConditionJson(c.condition);
      // The same two fields give the position of the else here and that of the block's end in the
      // Else case.
      j["elseLine"] = c.blockLine;
      j["elseCommand"] = c.blockCommand;
      break;
    case VNNodeCommand::Kind::Else:
      j["kind"] = "else";
      j["endLine"] = c.blockLine;
      j["endCommand"] = c.blockCommand;
      break;
  }
  return j;
}

// Where each live node's lines came from: the header of its last block and the script
// line of each of its lines (a later header with the same id replaces the node)
class LineNumbers : public ScriptObserver {
 public:
  struct Block {
    std::size_t header = 0;  // 0: the automatic prologue
    std::vector<std::uint32_t> lines;
  };

  void OnLine(const ScriptLineEvent& e) override {
    if (!e.node) return;
    if (e.kind == ScriptLineKind::Header || e.openedPrologue) {
      current_ = &blocks_[e.node->nodeId];
      *current_ = Block{e.kind == ScriptLineKind::Header ? e.number : 0, {}};
    }
    // A separate test, not an else, so a dialogue line that itself opens the prologue is recorded
    // too.
    if (e.kind == ScriptLineKind::Dialogue && current_) current_->lines.push_back(static_cast<std::uint32_t>(e.number));
  }

  const Block* Of(const std::string& nodeId) const {
    auto it = blocks_.find(nodeId);
    return it == blocks_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::string, Block> blocks_;
  Block* current_ = nullptr;
};

void WriteNode(JsonStream& out, const VNNode& n, const LineNumbers::Block* block) {
  out.BeginObject();
  out.Key("nodeId");
  out.Value(n.nodeId);
  out.Key("title");
  out.Value(n.title);
  out.Key("nextNodeId");
  out.Value(n.nextNodeId);
  out.Key("line");
  out.Value(block ? block->header : 0);
  out.Key("lines");
  out.BeginArray();
  for (std::size_t i = 0; i < n.lines.size(); ++i) {
    // Pairs the node's lines with the recorded numbers by index, writing 0 where there is none.
    nlohmann::ordered_json line = {{"line", block && i < block->lines.size() ? block->lines[i] : 0}};
    AddLineFields(line, n.lines[i], LineFields::AsParsed);
    out.Value(line);
  }
  out.EndArray();
  out.Key("commands");
  out.BeginArray();
  for (const VNNodeCommand& c : n.commands) out.Value(CommandJson(c));
  out.EndArray();
  out.EndObject();
}

}  // namespace

void WriteParsedStory(std::string_view script, std::ostream& os) {
  NodeMap nodes;
  LineNumbers numbers;
  // Must finish before anything is written: a later header can still replace a node and its line
  // numbers.
  ParseScript(script, nodes, &numbers);
  JsonStream out(os);
  out.BeginObject();
  out.Key("nodeIds");
  out.BeginArray();
  for (const auto& entry : nodes) out.Value(entry.key);
  out.EndArray();
  out.Key("nodes");
  out.BeginArray();
  // Walks the map in the same order as the id list above, so the two arrays match entry by entry.
  for (const auto& entry : nodes) WriteNode(out, entry.value(), numbers.Of(entry.key));
  out.EndArray();
  out.EndObject();
  out.Finish();
}

int ParseCommand(const Args& args) {
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(ParseUsage, stdout);
    return 0;
  }
  // Exactly one argument is accepted, and a path starting with a dash is taken for an option and
  // refused.
  if (args.size() != 1 || args[0].starts_with("-")) {
    std::fputs(ParseUsage, stderr);
    return 2;
  }
  std::string error;
  std::optional<std::string> text = ReadScriptFile(args[0], &error);
  if (!text) {
    std::fprintf(stderr, "tovalen parse: %s\n", error.c_str());
    return 2;
  }
  WriteParsedStory(*text, std::cout);
  std::cout.flush();
  return 0;
}

}  // namespace tovalen::app
