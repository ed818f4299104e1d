// JSON Schemas of the kinds of setting a scene file gives (docs/scene-format.md,
// "Setting values"), each with the field's current value as its default where it has
// one. Used by the describing SettingsReader; engine-internal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"

namespace tv::scene::setting_schema {

nlohmann::json Bool(bool value);
nlohmann::json Whole(std::int64_t value, int bits);
nlohmann::json Number(double value);
nlohmann::json Text(const std::string& value);
nlohmann::json Texts(const std::vector<std::string>& value);
nlohmann::json Colour(Color value);
nlohmann::json Vector(Vec2 value);
nlohmann::json Picture();
nlohmann::json Clip();
nlohmann::json TextResource();
nlohmann::json FontDescription();
nlohmann::json Reference(const std::string& typeLabel);  // empty: any element
// An object of settings: properties filled by a describing reader, no others allowed
nlohmann::json Object();

}  // namespace tv::scene::setting_schema
