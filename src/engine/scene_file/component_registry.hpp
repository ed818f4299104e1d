// Component types that scene description files can create, by type name, and the
// parameterless methods that a button's persistent listeners can call.
//
//   tv::scene::RegisterComponentType<Spinner>("Spinner", [](tv::Component& c, tv::scene::SettingsReader& r) {
//     r.Read("speed", static_cast<Spinner&>(c).speed);
//   });
//   tv::scene::RegisterMethod<Spinner>("Spinner", "Reverse", &Spinner::Reverse);
//
// The engine's own UI components are registered from the start. Registering a name
// again replaces the earlier registration. Every setting key a file gives must be read
// by the Apply function (Read/Has/ReadRef/ReadList), or loading fails with
// "unknown setting name".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/element.hpp"

namespace tv::scene {

class SettingsReader;  // engine/scene_file/settings_reader.hpp

// Adds the component to the element (AddComponent<T>()) and returns it
using Factory = std::function<Component*(Element&)>;
// Reads the designer settings into the new component
using Apply = std::function<void(Component&, SettingsReader&)>;
// The component of the type on an element, or null
using Finder = std::function<Component*(const Element&)>;

// What a setting is for, for the scene schema (`tovalen schema`): a sentence, and for a
// number the range the designer keeps it in. A field of a list's records is named
// "list.field", of a nested object "object.field".
struct SettingHelp {
  std::string name;
  std::string description;
  std::optional<double> minimum = std::nullopt;
  std::optional<double> maximum = std::nullopt;
};

struct ComponentType {
  std::string name;
  std::string description;            // what the component is for
  std::vector<SettingHelp> settings;  // help for every setting its Apply reads
  Factory factory;
  Apply apply;
  Finder finder;  // when not given: by the dynamic type the factory produced
  std::vector<std::pair<std::string, std::function<void(Component&)>>> methods;
};

// Registration
void RegisterComponentType(std::string typeName, Factory factory, Apply apply, Finder finder = nullptr);
void RegisterMethod(std::string typeName, std::string method, std::function<void(Component&)> call);
// Help for a type's settings (registered before or after the type)
void RegisterComponentHelp(const std::string& typeName, std::string description, std::vector<SettingHelp> settings);
// Records the name under which a C++ type is registered (for messages)
void RegisterTypeName(std::type_index type, const std::string& typeName);

template <class T>
void RegisterComponentType(std::string typeName, Apply apply) {
  RegisterTypeName(std::type_index(typeid(T)), typeName);
  RegisterComponentType(
      std::move(typeName), [](Element& e) -> Component* { return e.AddComponent<T>(); }, std::move(apply),
      [](const Element& e) -> Component* { return e.GetComponent<T>(); });
}
template <class T>
void RegisterMethod(std::string typeName, std::string method, void (T::*fn)()) {
  RegisterMethod(std::move(typeName), std::move(method), [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
}

// Look-up
const ComponentType* FindComponentType(const std::string& typeName);
std::vector<std::string> RegisteredTypeNames();
// Name under which a C++ type was registered (for messages); empty if none
std::string TypeNameOf(std::type_index type);

}  // namespace tv::scene
