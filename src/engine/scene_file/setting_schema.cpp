/*
 * Makes the JSON Schema fragment for each kind of setting and holds the part of SettingsReader
 * that records them. A reader made by Describing carries a pointer to a schema object; its Read
 * calls pick a fragment here and DescribeSetting files it under the setting's name. DescribeList
 * runs a record callback through nested describing readers to get both the record's shape and the
 * current rows. The fragments follow the forms the reading side accepts, so a change to one
 * usually needs a change to the other.
 */
#include "engine/scene_file/setting_schema.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/scene_file/load_context.hpp"
#include "engine/scene_file/settings_reader.hpp"

namespace tv::scene {

using nlohmann::json;

namespace setting_schema {

namespace {

// Floats print as the value they hold ("0.55", not "0.550000011920929")
double Shortest(double v) {
  // A value that came from a float survives the round trip unchanged; one that needs double
  // precision does not and is returned as it is.
  const auto f = static_cast<float>(v);
  if (static_cast<double>(f) != v) return v;
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", f);
  // Tries ever more digits until the text reads back as the same float. For 0.55f one digit gives
  // 0.6, which differs, and two give 0.55, which matches. Nine significant digits are enough for
  // any float.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, f);
    if (std::strtof(text, nullptr) == f) break;
  }
  return std::strtod(text, nullptr);
}

// One colour component, from 0 to 1.
json Unit() { return {{"type", "number"}, {"minimum", 0}, {"maximum", 1}}; }

}  // namespace

json Bool(bool value) { return {{"type", "boolean"}, {"default", value}}; }

// Only 32-bit settings get limits here, the range Read accepts for an int; a 64-bit one is left
// open. Help may replace the limits with narrower ones later.
json Whole(std::int64_t value, int bits) {
  json s = {{"type", "integer"}, {"default", value}};
  if (bits == 32) {
    s["minimum"] = std::numeric_limits<int>::min();
    s["maximum"] = std::numeric_limits<int>::max();
  }
  return s;
}

json Number(double value) {
  json s = {{"type", "number"}};
  // JSON has no infinity or NaN, so such a value leaves the setting without a default.
  if (std::isfinite(value)) s["default"] = Shortest(value);
  return s;
}

// Null is allowed because reading it clears the text.
json Text(const std::string& value) { return {{"type", {"string", "null"}}, {"default", value}}; }

json Texts(const std::vector<std::string>& value) {
  return {{"type", "array"}, {"items", {{"type", "string"}}}, {"default", value}};
}

// Accepts the two forms Read takes: three or four numbers, or # with six or eight hex digits. The
// default is written with all four components, alpha included.
json Colour(Color value) {
  return {{"oneOf",
           {{{"type", "array"}, {"items", Unit()}, {"minItems", 3}, {"maxItems", 4}},
            {{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}}}},
          {"default", {Shortest(value.r), Shortest(value.g), Shortest(value.b), Shortest(value.a)}}};
}

json Vector(Vec2 value) {
  return {{"type", "array"},
          {"items", {{"type", "number"}}},
          {"minItems", 2},
          {"maxItems", 2},
          {"default", {Shortest(value.x), Shortest(value.y)}}};
}

// Has no default, as only the kind is described and not the current picture. The alternatives are
// a string, an object and null, so a value can match just one of them, as oneOf demands.
json Picture() {
  json picture = {{"type", "object"},
                  {"required", {"texture"}},
                  {"additionalProperties", false},
                  {"properties",
                   {{"texture", {{"type", "string"}, {"description", "resource id of the texture"}}},
                    {"rect", {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 4}, {"maxItems", 4},
                              {"description", "[x, y, width, height] in texture pixels from the bottom-left"}}},
                    {"pivot", {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}}},
                    {"pixelsPerUnit", {{"type", "number"}}}}}};
  return {{"oneOf", {{{"type", "string"}, {"description", "resource id of a picture (no extension)"}},
                     std::move(picture), {{"type", "null"}}}}};
}

json Clip() { return {{"type", {"string", "null"}}, {"description", "resource id of an audio clip (no extension)"}}; }

// Each object form requires its own key and forbids others, so {"text": "a", "asset": "b"} matches
// neither, in line with the reader's demand for exactly one of the two.
json TextResource() {
  json inline_ = {{"type", "object"},
                  {"required", {"text"}},
                  {"additionalProperties", false},
                  {"properties", {{"text", {{"type", "string"}}}, {"name", {{"type", "string"}}}}}};
  json asset = {{"type", "object"},
                {"required", {"asset"}},
                {"additionalProperties", false},
                {"properties", {{"asset", {{"type", "string"}, {"description", "a name in the scene's textAssets"}}}}}};
  return {{"oneOf", {{{"type", "string"}, {"description", "resource id of a text file"}}, std::move(inline_),
                     std::move(asset), {{"type", "null"}}}}};
}

// The two object forms share the size fragment but exclude each other's key. At least one family
// is required, as the reader refuses an empty list.
json FontDescription() {
  json size = {{"type", "integer"}, {"minimum", 1}};
  json families = {{"type", "object"},
                   {"required", {"families"}},
                   {"additionalProperties", false},
                   {"properties", {{"families", {{"type", "array"}, {"items", {{"type", "string"}}}, {"minItems", 1}}},
                                   {"size", size}}}};
  json builtin = {{"type", "object"},
                  {"required", {"builtin"}},
                  {"additionalProperties", false},
                  {"properties", {{"builtin", {{"type", "string"}}}, {"size", size}}}};
  return {{"oneOf", {{{"type", "string"}, {"description", "a built-in font name"}}, std::move(families),
                     std::move(builtin), {{"type", "null"}}}}};
}

// The minimum length binds strings only, so null still passes and clears the reference, while an
// empty string is refused as it is when read.
json Reference(const std::string& typeLabel) {
  return {{"type", {"string", "null"}},
          {"minLength", 1},
          {"description", typeLabel.empty() ? "path or unique name of an element of the scene"
                                            : "path or unique name of an element carrying " + typeLabel}};
}

// Forbidding other properties is the schema's counterpart of SettingsReader::Finish. The empty
// properties object is explicit, so a type without settings still has one to walk.
json Object() {
  return {{"type", "object"}, {"additionalProperties", false}, {"properties", json::object()}};
}

}  // namespace setting_schema

SettingsReader SettingsReader::Describing(LoadContext& context, json& schema) {
  // Static because the reader keeps a pointer to the object it reads; being empty and constant, it
  // can serve all describing readers at once.
  static const json nothing = json::object();
  SettingsReader r(context, nothing, "");
  // This pointer is what switches the reader to recording, so the schema must outlive the reader.
  r.describe_ = &schema;
  return r;
}

void SettingsReader::DescribeSetting(const std::string& name, json schema) {
  known_.insert(name);
  json& property = (*describe_)["properties"][name];
  // A key asked for by Has and then read keeps what the read says
  property = std::move(schema);
}

// A negative current value means none of the labels applies and leaves out the default; otherwise
// it must be a valid index into labels.
void SettingsReader::DescribeChoice(const std::string& name, const std::vector<std::string>& labels, int current) {
  json schema = {{"type", "string"}, {"enum", labels}};
  if (current >= 0) schema["default"] = labels[static_cast<std::size_t>(current)];
  DescribeSetting(name, std::move(schema));
}

void SettingsReader::DescribeList(const std::string& name, std::size_t count,
                                  const std::function<void(SettingsReader&, std::size_t)>& record) {
  json items = setting_schema::Object();
  SettingsReader fresh = Describing(*context_, items);
  // The index one past the last row stands for a new record, so the callback must accept it. This
  // call alone decides the items' schema.
  record(fresh, count);
  json defaults = json::array();
  // Each existing row is described separately just to collect its defaults: two rows with a
  // "label" give [{"label": "A"}, {"label": "B"}]. Fields without a default, such as pictures, are
  // missing from their row.
  for (std::size_t i = 0; i < count; ++i) {
    json described = setting_schema::Object();
    SettingsReader row = Describing(*context_, described);
    record(row, i);
    json values = json::object();
    for (auto& [key, property] : described["properties"].items()) {
      if (property.contains("default")) values[key] = property["default"];
    }
    defaults.push_back(std::move(values));
  }
  DescribeSetting(name, {{"type", "array"}, {"items", std::move(items)}, {"default", std::move(defaults)}});
}

}  // namespace tv::scene
