// Story variable values as JSON: numbers, true/false and texts, for the snapshot, the
// parsed-story dump and play scripts' `var`.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/story/story_variables.hpp"

namespace tovalen::app {

inline nlohmann::json StoryValueToJson(const StoryValue& v) {
  if (auto* n = std::get_if<std::int64_t>(&v)) return *n;
  if (auto* b = std::get_if<bool>(&v)) return *b;
  return std::get<std::string>(v);
}

// A whole number that fits 64 bits, a truth value or a text; nothing else
inline std::optional<StoryValue> StoryValueFromJson(const nlohmann::json& j) {
  if (j.is_boolean()) return StoryValue{j.get<bool>()};
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return StoryValue{static_cast<std::int64_t>(j.get<std::uint64_t>())};
  }
  if (j.is_number_integer()) return StoryValue{j.get<std::int64_t>()};
  if (j.is_string()) return StoryValue{j.get<std::string>()};
  return std::nullopt;
}

// Whether StoryValueFromJson takes the value
inline bool IsStoryValueJson(const nlohmann::json& j) {
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return j.is_boolean() || j.is_number_integer() || j.is_string();
}

inline nlohmann::json StoryVariablesToJson(const StoryVariables& vars) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, value] : vars) out[name] = StoryValueToJson(value);
  return out;
}

}  // namespace tovalen::app
