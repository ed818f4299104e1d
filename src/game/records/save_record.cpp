// The stored form of VNSave: compact JSON through nlohmann-json, members in a fixed order.
#include "game/records/save_record.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/scene_file/json_reader.hpp"
#include "engine/text/utf8.hpp"

namespace tovalen {
namespace {

// Text members are repaired before writing; the dump's replace handler is a second guard
nlohmann::ordered_json Text(const std::string& s) {
  return tv::text::IsValidUtf8(s) ? s : tv::text::RepairUtf8(s);
}

// Leaves out untouched when the member is missing or not a string, which is how a record keeps its
// creation values.
void ReadText(const nlohmann::json& obj, const char* name, std::string& out) {
  auto it = obj.find(name);
  if (it != obj.end() && it->is_string()) out = it->get<std::string>();
}

void ReadInt(const nlohmann::json& obj, const char* name, int& out) {
  auto it = obj.find(name);
  if (it == obj.end()) return;
  // Unsigned is tested first because nlohmann's is_number_integer is true for unsigned values as
  // well, and a huge one would wrap when read as int64. A number outside int is ignored, not
  // clamped: 3000000000 leaves out as it was, and so does a fraction such as 2.5.
  if (it->is_number_unsigned()) {
    auto v = it->get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) out = static_cast<int>(v);
  } else if (it->is_number_integer()) {
    auto v = it->get<std::int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) out = static_cast<int>(v);
  }
}

nlohmann::ordered_json VariablesJson(const StoryVariables& vars) {
  nlohmann::ordered_json obj = nlohmann::ordered_json::object();
  for (const auto& [name, value] : vars) {
    // v is used only within this pass: ordered_json keeps its members in a vector, so adding the
    // next one may move them.
    nlohmann::ordered_json& v = obj[Text(name).get<std::string>()];
    if (auto* n = std::get_if<std::int64_t>(&value)) {
      v = *n;
    } else if (auto* b = std::get_if<bool>(&value)) {
      v = *b;
    } else {
      // Takes whatever is neither number nor truth value as text; std::get would throw for a
      // further kind of value, which would need its own branch.
      v = Text(std::get<std::string>(value));
    }
  }
  return obj;
}

// Members whose name is a variable name and whose value is a whole number, a truth value
// or a text; anything else is skipped
void ReadVariables(const nlohmann::json& vars, StoryVariables& out) {
  if (!vars.is_object()) return;
  for (const auto& [name, v] : vars.items()) {
    if (!IsVariableName(name)) continue;
    if (v.is_boolean()) {
      out.insert_or_assign(name, StoryValue{v.get<bool>()});
    } else if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())) {
      out.insert_or_assign(name, StoryValue{v.get<std::int64_t>()});
    } else if (v.is_string()) {
      out.insert_or_assign(name, StoryValue{v.get<std::string>()});
    }
  }
}

nlohmann::ordered_json PortraitsJson(const std::vector<SavedPortrait>& portraits) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const SavedPortrait& p : portraits) {
    // Each inner pair begins with a string, so nlohmann builds an object from the list, not an
    // array of arrays.
    list.push_back({{"slot", Text(p.slot)}, {"characterId", Text(p.characterId)}, {"expression", Text(p.expression)}});
  }
  return list;
}

// Rows without a slot or character are skipped; a value that is no list says nothing
void ReadPortraits(const nlohmann::json& list, std::optional<std::vector<SavedPortrait>>& out) {
  if (!list.is_array()) return;
  // From here the record does speak about portraits, even if no row is kept: [] gives an empty
  // list, meaning nobody on screen, while a missing member leaves the optional unset.
  out.emplace();
  for (const nlohmann::json& row : list) {
    if (!row.is_object()) continue;
    SavedPortrait p;
    ReadText(row, "slot", p.slot);
    ReadText(row, "characterId", p.characterId);
    ReadText(row, "expression", p.expression);
    // The expression may be empty; such a row is still kept.
    if (!p.slot.empty() && !p.characterId.empty()) out->push_back(std::move(p));
  }
}

}  // namespace

// The member order comes from the order of these assignments, which ordered_json preserves; plain
// json would sort the names.
std::string WriteSaveRecord(const VNSave& save) {
  nlohmann::ordered_json obj;
  obj["nodeId"] = Text(save.nodeId);
  obj["lineIndex"] = save.lineIndex;
  obj["playerName"] = Text(save.playerName);
  obj["bgId"] = Text(save.bgId);
  obj["bgmId"] = Text(save.bgmId);
  obj["ambId"] = Text(save.ambId);
  if (!save.variables.empty()) obj["variables"] = VariablesJson(save.variables);
  if (!save.callStack.empty()) {
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (const StoryCallFrame& f : save.callStack) {
      frames.push_back({{"nodeId", Text(f.nodeId)}, {"lineIndex", f.lineIndex}, {"commandIndex", f.commandIndex}});
    }
    obj["callStack"] = std::move(frames);
  }
  if (!save.endingTitle.empty()) obj["endingTitle"] = Text(save.endingTitle);
  if (save.portraits) obj["portraits"] = PortraitsJson(*save.portraits);
  return obj.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

VNSave ReadSaveRecord(std::string_view stored, bool* readable) {
  VNSave save;
  // Bounded and without exceptions: an unreadable value gives null
  const nlohmann::json obj = tv::ReadJson(tv::text::RepairUtf8(stored)).value;
  if (readable) *readable = obj.is_object();
  if (!obj.is_object()) return save;
  ReadText(obj, "nodeId", save.nodeId);
  ReadInt(obj, "lineIndex", save.lineIndex);
  ReadText(obj, "playerName", save.playerName);
  ReadText(obj, "bgId", save.bgId);
  ReadText(obj, "bgmId", save.bgmId);
  ReadText(obj, "ambId", save.ambId);
  if (auto it = obj.find("variables"); it != obj.end()) ReadVariables(*it, save.variables);
  // Frames that are no objects are skipped; at most the game's own depth is read
  if (auto it = obj.find("callStack"); it != obj.end() && it->is_array()) {
    for (const nlohmann::json& f : *it) {
      // The limit counts frames kept, not array entries. As frames are stored oldest first, those
      // beyond 64 that are dropped are the innermost calls.
      if (!f.is_object() || save.callStack.size() >= MaxStoredCallFrames) continue;
      StoryCallFrame frame;
      // A frame with missing or mistyped members is still kept, with an empty node id or index 0
      // in their place.
      ReadText(f, "nodeId", frame.nodeId);
      ReadInt(f, "lineIndex", frame.lineIndex);
      ReadInt(f, "commandIndex", frame.commandIndex);
      save.callStack.push_back(std::move(frame));
    }
  }
  ReadText(obj, "endingTitle", save.endingTitle);
  if (auto it = obj.find("portraits"); it != obj.end()) ReadPortraits(*it, save.portraits);
  return save;
}

std::string WriteStoryVariables(const StoryVariables& vars) {
  return VariablesJson(vars).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

StoryVariables ReadStoryVariables(std::string_view stored) {
  StoryVariables vars;
  // With exceptions off, text that doesn't parse gives a discarded value. That is no object, so
  // ReadVariables adds nothing and the result is empty.
  ReadVariables(nlohmann::json::parse(stored, nullptr, false), vars);
  return vars;
}

}  // namespace tovalen
