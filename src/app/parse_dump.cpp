/*
 * Turns a story script into ordered JSON on standard output. ParseCommand reads the one file
 * named, AnalyzeScript parses it, and ParsedStoryJson walks the nodes, passing their lines to
 * LineJson and their commands to CommandJson; both of these use ConditionJson for conditions. Keys
 * appear in the order in which they are inserted, so moving an initialiser changes the output. No
 * state is kept between calls.
 */
#include "app/parse_dump.hpp"

#include <cstdio>

#include "app/commands.hpp"
#include "app/story_value_json.hpp"

namespace tovalen::app {

namespace {

constexpr const char* ParseUsage = "usage: tovalen parse SCRIPT\n";

// The condition as written; "error" and "column" when it does not parse
nlohmann::ordered_json ConditionJson(const ParsedCondition& c) {
  nlohmann::ordered_json j = {{"text", c.text}};
  if (!c.condition) {
    j["error"] = c.error;
    j["column"] = c.column;
  }
  return j;
}

// The value of "kind" tells a reader which further keys to expect; "line" and "beforeLine" are
// there for every command. The switch has no default, so a kind without a case would come out with
// those two keys and no "kind".
nlohmann::ordered_json CommandJson(const VNNodeCommand& c) {
  nlohmann::ordered_json j = {{"line", c.scriptLine}, {"beforeLine", c.beforeLine}};
  switch (c.kind) {
    case VNNodeCommand::Kind::Set: {
      static constexpr const char* Operators[] = {"=", "+=", "-="};
      j["kind"] = "set";
      j["name"] = c.set.name;
      // The enum's numeric value is the index, so the array must follow the order of the
      // enumerators: 0 gives "=", 2 gives "-=". A new operator needs its entry here as well.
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
      // Only the number of portraits is written, not the portraits themselves.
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
      // An ending carries its title in targetNodeId, the field that holds a node id for jumps and
      // calls.
      j["title"] = c.targetNodeId;
      break;
    case VNNodeCommand::Kind::Block:
      j["kind"] = "ifBlock";
      j["condition"] = ConditionJson(c.condition);
      // blockLine and blockCommand point to the else part for a Block, but to the end of the block
      // for an Else, hence the different key names in the two cases.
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

nlohmann::ordered_json LineJson(const VNLine& l, std::size_t line) {
  nlohmann::ordered_json choices = nlohmann::ordered_json::array();
  for (const VNChoice& c : l.choices) {
    nlohmann::ordered_json choice = {{"text", c.text}, {"targetNodeId", c.targetNodeId}};
    // A choice without a condition has no "condition" key at all, which differs from one whose
    // condition failed to parse.
    if (c.condition) choice["condition"] = ConditionJson(*c.condition);
    choices.push_back(std::move(choice));
  }
  return {{"line", line},
          {"clearCharacters", l.clearCharacters},
          {"backgroundId", l.backgroundId},
          {"bgmId", l.bgmId},
          {"ambId", l.ambId},
          {"sfxId", l.sfxId},
          {"voiceId", l.voiceId},
          {"speakerName", l.speakerName},
          {"speakerId", l.speakerId},
          {"position", l.position},
          {"expression", l.expression},
          {"text", l.text},
          {"choices", std::move(choices)}};
}

}  // namespace

nlohmann::ordered_json ParsedStoryJson(const StoryAnalysis& a) {
  nlohmann::ordered_json ids = nlohmann::ordered_json::array();
  nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
  for (const auto& entry : a.nodes) {
    const VNNode& n = entry.value();
    const NodeBlock* block = a.BlockOf(entry.key);
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < n.lines.size(); ++i) {
      // lineNumbers runs parallel to n.lines. An index past its end gives 0, so with three lines
      // and two numbers the third line reports 0.
      lines.push_back(LineJson(n.lines[i], block && i < block->lineNumbers.size() ? block->lineNumbers[i] : 0));
    }
    nlohmann::ordered_json commands = nlohmann::ordered_json::array();
    for (const VNNodeCommand& c : n.commands) commands.push_back(CommandJson(c));
    ids.push_back(entry.key);
    nodes.push_back({{"nodeId", n.nodeId},
                     {"title", n.title},
                     {"nextNodeId", n.nextNodeId},
                     {"line", block ? block->header : 0},
                     {"lines", std::move(lines)},
                     {"commands", std::move(commands)}});
  }
  return {{"nodeIds", std::move(ids)}, {"nodes", std::move(nodes)}};
}

// Returns 0 after printing the JSON or the requested help, and 2 for wrong arguments or an
// unreadable file. A condition that does not parse still ends in 0, as it is reported inside the
// JSON. Errors go to stderr, so stdout can be piped into another tool.
int ParseCommand(const Args& args) {
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(ParseUsage, stdout);
    return 0;
  }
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
  std::printf("%s\n", ParsedStoryJson(AnalyzeScript(*text)).dump(2).c_str());
  return 0;
}

}  // namespace tovalen::app
