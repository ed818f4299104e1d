#include "app/author/line_json.hpp"

#include <cstdio>
#include <type_traits>

namespace tovalen::app {

using Json = nlohmann::ordered_json;

namespace {

// One value of each type a stage field has; a field of a new type needs its overload here
template <class T>
  requires std::is_arithmetic_v<T>
Json FieldJson(T v) {
  return v;
}
Json FieldJson(const std::string& v) { return v; }

Json FieldJson(const std::vector<VNChoice>& choices) {
  Json j = Json::array();
  for (const VNChoice& c : choices) {
    Json choice = {{"text", c.text}, {"targetNodeId", c.targetNodeId}};
    if (c.condition) choice["condition"] = ConditionJson(*c.condition);
    j.push_back(std::move(choice));
  }
  return j;
}

Json FieldJson(const StageTransition& t) {
  const char* kind = "default";
  switch (t.kind) {
    case StageTransition::Kind::Default: break;
    case StageTransition::Kind::Cut: kind = "cut"; break;
    case StageTransition::Kind::Dissolve: kind = "dissolve"; break;
    case StageTransition::Kind::Fade: kind = "fade"; break;
  }
  char color[10];
  std::snprintf(color, sizeof color, "#%08X", static_cast<unsigned>(t.color));
  return {{"kind", kind}, {"seconds", t.seconds}, {"color", color}};
}

Json FieldJson(const std::vector<PortraitChange>& portraits) {
  Json j = Json::array();
  for (const PortraitChange& p : portraits) {
    j.push_back({{"hide", p.hide},
                 {"characterId", p.characterId},
                 {"expression", p.expression},
                 {"position", p.position},
                 {"transition", FieldJson(p.transition)}});
  }
  return j;
}

void AddStageFields(Json& j, const LineStage& stage, LineFields which, ParseShows where) {
  ForEachStageField([&](const auto& field) {
    if (which == LineFields::All ? where == ParseShows::BeforeSpeaker : field.parse == where) {
      j[std::string(field.name)] = FieldJson(stage.*field.member);
    }
  });
}

}  // namespace

Json ConditionJson(const ParsedCondition& c) {
  Json j = {{"text", c.text}};
  if (!c.condition) {
    j["error"] = c.error;
    j["column"] = c.column;
  }
  return j;
}

void AddLineFields(Json& j, const VNLine& line, LineFields which) {
  AddStageFields(j, line, which, ParseShows::BeforeSpeaker);
  j["speakerName"] = line.speakerName;
  j["speakerId"] = line.speakerId;
  j["position"] = line.position;
  j["expression"] = line.expression;
  j["text"] = line.text;
  AddStageFields(j, line, which, ParseShows::AfterText);
}

}  // namespace tovalen::app
