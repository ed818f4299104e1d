// A story line as JSON, its stage fields written from the line's one field list
// (StageFields), for `tovalen parse` and the snapshot.
//
//   nlohmann::ordered_json j = {{"line", 7}};
//   AddLineFields(j, line, LineFields::AsParsed);   // parse's keys, in parse's order
//   AddLineFields(j, line, LineFields::All);        // every field (the snapshot)
//
// Parse's order: the stage fields it shows, the speaker, the text, then the choices.
#pragma once

#include <nlohmann/json.hpp>

#include "game/story/story_line.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen::app {

enum class LineFields : std::uint8_t {
  AsParsed,  // what `tovalen parse` shows of a line
  All,       // every stage field too, transitions and portraits
};

void AddLineFields(nlohmann::ordered_json& j, const VNLine& line, LineFields which);

// A condition as written; "error" and "column" when it does not parse
nlohmann::ordered_json ConditionJson(const ParsedCondition& c);

}  // namespace tovalen::app
