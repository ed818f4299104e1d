/*
 * Builds a draft-07 JSON Schema for scene files by running the registered component types' apply
 * functions against a describing SettingsReader, which records the settings asked for instead of
 * reading them. BuildSceneSchema makes a scratch component per type, turns the recorded settings
 * into a definition and has HelpMerger lay the registered help over it. The rectangle is recorded
 * the same way; the element, component and scene objects are written out by hand and described
 * from StructureHelp. A mismatch between help and settings does not stop the build but is added to
 * the result's problems.
 */
#include "engine/scene_file/scene_schema.hpp"

#include <map>
#include <set>

#include "engine/config.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/scene_file/component_registry.hpp"
#include "engine/scene_file/load_context.hpp"
#include "engine/scene_file/scene_loader.hpp"
#include "engine/scene_file/setting_schema.hpp"
#include "engine/scene_file/settings_reader.hpp"

namespace tv::scene {

using nlohmann::json;

namespace {

// The structure's own keys: what each is for
const std::map<std::string, std::string> StructureHelp = {
    {"scene.name", "The scene's name (not empty)."},
    {"scene.gameId",
     "The game's identity: 1 to 64 ASCII letters, digits, '.', '-', '_', beginning with a letter or digit. It keys "
     "where the game's preference store lives; keep it when the game is renamed or moved."},
    {"scene.gameTitle",
     "The game's title (1 to 120 bytes, no control characters): the window's title, the exported page's and the "
     "installed app's name. Default: the window says \"Tovalen\", an export uses name."},
    {"scene.icon",
     "A picture id in resources/ (\"Icons/app\"): the window's icon and the exported page's and app's icons."},
    {"scene.themeColor", "\"#rrggbb\": the exported page's and app's colour."},
    {"scene.mediaMemoryMB",
     "Memory in MB the window may keep for decoded pictures and sound clips together; past it the least recently used "
     "go first."},
    {"scene.elements", "The roots of the scene, in order."},
    {"scene.textAssets", "Named texts that text settings can refer to with {\"asset\": name}."},
    {"element.name", "The element's name (not empty, no '/'); look-ups by name find the first in file order."},
    {"element.active", "Whether the element is active; inactive elements are built, inactive."},
    {"element.hideFlags", "Editor flags kept with the element."},
    {"element.rect", "The element's rectangle: anchors are fractions of the parent, offsets canvas units, y up."},
    {"element.components", "The element's components, added in this order."},
    {"element.children", "The child elements, in sibling order."},
    {"component.type", "A registered component type."},
    {"component.enabled", "Whether the component is enabled."},
    {"component.settings", "The type's settings; absent ones keep the component's defaults."},
    {"rect.anchorMin", "Lower-left anchor as fractions of the parent's rectangle."},
    {"rect.anchorMax", "Upper-right anchor as fractions of the parent's rectangle."},
    {"rect.pivot", "The pivot as a fraction of the element's own rectangle."},
    {"rect.offsetMin", "Offset of the lower-left corner from its anchor (canvas units). Not with size/anchoredPosition."},
    {"rect.offsetMax", "Offset of the upper-right corner from its anchor (canvas units). Not with size/anchoredPosition."},
    {"rect.size", "Shorthand: the size beyond the anchored span. Not with offsetMin/offsetMax."},
    {"rect.anchoredPosition", "Shorthand: the pivot's position relative to the anchors. Not with offsetMin/offsetMax."},
};

// Lays one help entry over a property's schema in place. Limits that are not given leave the
// property's own minimum and maximum as they were.
void Help(json& property, const std::string& description, const std::optional<double>& min,
          const std::optional<double>& max) {
  // A description the kind of setting already carries is kept in brackets after the help: "The
  // click." over an audio clip's own text gives "The click. (resource id of an audio clip (no
  // extension))". The right side is evaluated first, so contains() looks before the left side
  // creates the key.
  property["description"] = property.contains("description") && !description.empty()
                                ? description + " (" + property["description"].get<std::string>() + ")"
                                : description;
  // Replaces a limit already there: a 32-bit whole number described with minimum -2147483648 ends
  // up with 0 when its help says 0.
  if (min) property["minimum"] = *min;
  if (max) property["maximum"] = *max;
}

// Walks the described properties (and the records of lists, the fields of objects)
// and puts the help on each; what has none, or help that names nothing, is a problem
class HelpMerger {
 public:
  // Indexes the help by name. The map points into the given vector, which therefore has to outlive
  // the merger; problems are appended to the caller's list.
  HelpMerger(const std::string& type, const std::vector<SettingHelp>& help, std::vector<std::string>& problems)
      : type_(type), problems_(problems) {
    for (const SettingHelp& h : help) {
      // emplace keeps the first entry of a repeated name, so the later one is reported and
      // otherwise ignored.
      if (!help_.emplace(h.name, &h).second) problems_.push_back(type_ + ": help for \"" + h.name + "\" given twice");
    }
  }

  // Recursive: the prefix carries the dotted path so far, so a field "label" in the records of a
  // list "items" is looked up as "items.label". The top call passes an empty prefix.
  void Merge(json& object, const std::string& prefix) {
    for (auto& [key, property] : object["properties"].items()) {
      const std::string name = prefix + key;
      // Noted even when there is no help for it, so that Finish can tell which help entries
      // matched no setting.
      used_.insert(name);
      auto it = help_.find(name);
      if (it == help_.end()) {
        problems_.push_back(type_ + ": setting \"" + name + "\" has no help");
      } else {
        Help(property, it->second->description, it->second->minimum, it->second->maximum);
      }
      // Compared as json values because "type" may itself be an array, such as ["string", "null"],
      // which could not be fetched as a string. Arrays of plain items, such as a vector's two
      // numbers, have no "properties" and are not entered.
      if (property.value("type", json()) == "array" && property.contains("items") && property["items"].is_object() &&
          property["items"].contains("properties")) {
        Merge(property["items"], name + ".");
      } else if (property.value("type", json()) == "object" && property.contains("properties")) {
        Merge(property, name + ".");
      }
    }
  }

  // Reports leftover help, so it belongs after the outermost Merge; called earlier, it would
  // report help for settings that had not been visited yet.
  void Finish() {
    for (const auto& [name, help] : help_) {
      if (!used_.contains(name)) problems_.push_back(type_ + ": help for \"" + name + "\", which it does not read");
    }
  }

 private:
  std::string type_;
  std::map<std::string, const SettingHelp*> help_;
  std::set<std::string> used_;
  std::vector<std::string>& problems_;
};

}  // namespace

SceneSchema BuildSceneSchema(Engine& engine) {
  SceneSchema out;
  // Shared by all describing readers below; the name only labels this load, as no scene file is
  // being read.
  LoadContext context(engine, "schema");
  engine.BeginSceneLoad();  // never ended: no component made here wakes
  Scene* scene = engine.CreateScene("schema");
  scene->loaded = false;

  json definitions = json::object();
  json typeNames = json::array();
  json cases = json::array();
  // One pass per type: make a component, record what its apply function reads, merge the help,
  // then store the definition and the rule that selects it.
  for (const std::string& typeName : RegisteredTypeNames()) {
    const ComponentType* type = FindComponentType(typeName);
    Element* element = engine.CreateElement(typeName, nullptr, scene);
    Component* component = type->factory(*element);
    json settings = setting_schema::Object();
    // Without a component or an apply function the settings stay an object with no properties,
    // which accepts only {}; help registered for such a type is then reported as not read.
    if (component && type->apply) {
      // The reader writes into settings through a pointer, so settings may be moved away only
      // after apply and the merge are done. The defaults recorded are the values the new component
      // holds.
      SettingsReader describing = SettingsReader::Describing(context, settings);
      type->apply(*component, describing);
    }
    if (type->description.empty()) out.problems.push_back(typeName + ": the type has no help");
    settings["description"] = type->description;
    HelpMerger merger(typeName, type->settings, out.problems);
    merger.Merge(settings, "");
    merger.Finish();
    definitions[typeName] = std::move(settings);
    typeNames.push_back(typeName);
    // A conditional rule per type: for "Image" it says that if type is "Image", then settings must
    // match #/definitions/Image. The component schema joins these rules with allOf, and those for
    // other types do not apply.
    cases.push_back({{"if", {{"properties", {{"type", {{"const", typeName}}}}}}},
                     {"then", {{"properties", {{"settings", {{"$ref", "#/definitions/" + typeName}}}}}}}});
  }

  // The rectangle, as the loader reads it
  json rect = setting_schema::Object();
  {
    // A fresh RectTransform supplies the defaults, and the loader's own ReadRectSettings supplies
    // the keys, so a key added there shows up here without a second list to maintain.
    RectTransform scratch;
    SettingsReader describing = SettingsReader::Describing(context, rect);
    ReadRectSettings(describing, scratch);
  }
  // Describes the keys of a hand-written object. The key lists are passed in, so a key in a list
  // without an entry in StructureHelp, looked up as "element.name" for instance, becomes a problem
  // rather than passing unnoticed.
  const auto structure = [&](json& object, const std::string& what, const char* const* keys, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      auto it = StructureHelp.find(what + "." + keys[i]);
      if (it == StructureHelp.end()) {
        out.problems.push_back(what + ": key \"" + keys[i] + "\" has no help");
        continue;
      }
      // Creates the property if the hand-written schema lacks it; it would then hold a description
      // and no constraint on its value. Passing no limits keeps those written in the schema, such
      // as the ones of mediaMemoryMB.
      Help(object["properties"][keys[i]], it->second, std::nullopt, std::nullopt);
    }
  };
  // Goes over the recorded properties instead of a key list, since the reader has just produced
  // them.
  for (auto& [key, property] : rect["properties"].items()) {
    if (!StructureHelp.contains("rect." + key)) out.problems.push_back("rect: key \"" + key + "\" has no help");
    else Help(property, StructureHelp.at("rect." + key), std::nullopt, std::nullopt);
  }
  definitions["rect"] = std::move(rect);

  // The children refer back to this same definition, which is how the schema covers trees of any
  // depth. In these initialisers a list of key and value pairs becomes an object, so {{"$ref", x}}
  // is an object while {"$ref", x} would be a two-element array.
  json element = {{"type", "object"}, {"required", {"name"}}, {"additionalProperties", false},
                  {"properties",
                   {{"name", {{"type", "string"}, {"minLength", 1}, {"pattern", "^[^/]+$"}}},
                    {"active", {{"type", "boolean"}, {"default", true}}},
                    {"hideFlags", {{"type", "array"}, {"items", {{"enum", {"HideInHierarchy", "DontSave"}}}}}},
                    {"rect", {{"$ref", "#/definitions/rect"}}},
                    {"components", {{"type", "array"}, {"items", {{"$ref", "#/definitions/component"}}}}},
                    {"children", {{"type", "array"}, {"items", {{"$ref", "#/definitions/element"}}}}}}}};
  structure(element, "element", ElementKeys, std::size(ElementKeys));
  definitions["element"] = std::move(element);

  // On its own "settings" is just an object; the rules in allOf narrow it to the chosen type's
  // definition. The enum turns down type names that are not registered.
  json component = {{"type", "object"}, {"required", {"type"}}, {"additionalProperties", false},
                    {"properties",
                     {{"type", {{"type", "string"}, {"enum", typeNames}}},
                      {"enabled", {{"type", "boolean"}, {"default", true}}},
                      {"settings", {{"type", "object"}}}}},
                    {"allOf", cases}};
  structure(component, "component", ComponentKeys, std::size(ComponentKeys));
  definitions["component"] = std::move(component);

  // Takes over the definitions, so all of them have to be stored by now. The cache size is kept in
  // bytes and shifted right by 20 to give MB: 67108864 would become 64.
  json schema = {
      {"$schema", "http://json-schema.org/draft-07/schema#"},
      {"title", "Tovalen scene description"},
      {"description", "A scene: named elements with rectangles and components (docs/scene-format.md). Generated by "
                      "`tovalen schema`; `tovalen lint --game` stays the authority."},
      {"type", "object"},
      {"required", {"name", "elements"}},
      {"additionalProperties", false},
      {"properties",
       {{"name", {{"type", "string"}, {"minLength", 1}}},
        {"gameId", {{"type", "string"}, {"pattern", "^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$"}}},
        {"gameTitle", {{"type", "string"}, {"minLength", 1}}},
        {"icon", {{"type", "string"}, {"minLength", 1}}},
        {"themeColor", {{"type", "string"}, {"pattern", "^#[0-9A-Fa-f]{6}$"}, {"default", "#000000"}}},
        {"mediaMemoryMB", {{"type", "integer"}, {"minimum", config::MinMediaMemoryMB},
                           {"maximum", config::MaxMediaMemoryMB}, {"default", config::MediaCacheBytes >> 20}}},
        {"elements", {{"type", "array"}, {"items", {{"$ref", "#/definitions/element"}}}}},
        {"textAssets", {{"type", "object"}, {"additionalProperties", {{"type", "string"}}}}}}},
      {"definitions", std::move(definitions)}};
  structure(schema, "scene", SceneKeys, std::size(SceneKeys));
  out.schema = std::move(schema);
  return out;
}

}  // namespace tv::scene
