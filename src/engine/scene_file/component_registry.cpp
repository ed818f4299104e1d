/*
 * Holds the process-wide table of component types by name, and a second one giving the name of a
 * C++ type. The registering functions each fill their part of an entry, in whichever order they
 * are called, and FindComponentType hands out an entry once it has a factory. Access to the types
 * goes through Get, which puts the built-in ones in first.
 */
#include "engine/scene_file/component_registry.hpp"

#include <map>
#include <optional>
#include <typeinfo>

#include "engine/scene_file/builtin_components.hpp"

namespace tv::scene {

namespace {

struct Registry {
  std::map<std::string, ComponentType> types;
  std::map<std::type_index, std::string> names;
};

Registry& Raw() {
  static Registry registry;
  return registry;
}

// The engine's own types are registered on first use, so static-library linking can
// never drop them; registering them re-enters here (main thread only)
Registry& Get() {
  static bool builtinsRegistered = false;
  if (!builtinsRegistered) {
    // Set before the call, because the built-in registrations come back through Get and would
    // otherwise recurse without end.
    builtinsRegistered = true;
    RegisterBuiltinComponentTypes();
  }
  return Raw();
}

}  // namespace

void RegisterComponentType(std::string typeName, Factory factory, Apply apply, Finder finder) {
  if (!finder) {
    // Find components by the dynamic type the factory turned out to make
    auto made = std::make_shared<std::optional<std::type_index>>();
    // The shared pointer made is captured by both lambdas, so what a copy of the factory records
    // is seen by the finder.
    factory = [inner = std::move(factory), made](Element& e) -> Component* {
      Component* c = inner ? inner(e) : nullptr;
      if (c) {
        Component& component = *c;
        *made = std::type_index(typeid(component));
      }
      return c;
    };
    finder = [made](const Element& e) -> Component* {
      // Until this factory has made a component there is no type to look for, so nothing is found.
      if (!*made) return nullptr;
      for (const auto& c : e.components()) {
        Component& component = *c;
        if (std::type_index(typeid(component)) == **made) return &component;
      }
      return nullptr;
    };
  }
  Registry& r = Get();
  // Methods and help registered earlier under the name survive, since only these four fields are
  // overwritten.
  ComponentType& t = r.types[typeName];
  t.name = typeName;
  t.factory = std::move(factory);
  t.apply = std::move(apply);
  t.finder = std::move(finder);
}

void RegisterMethod(std::string typeName, std::string method, std::function<void(Component&)> call) {
  Registry& r = Get();
  ComponentType& t = r.types[typeName];
  if (t.name.empty()) t.name = typeName;
  for (auto& [name, fn] : t.methods) {
    if (name == method) {
      fn = std::move(call);
      return;
    }
  }
  t.methods.emplace_back(std::move(method), std::move(call));
}

void RegisterComponentHelp(const std::string& typeName, std::string description, std::vector<SettingHelp> settings) {
  ComponentType& t = Get().types[typeName];
  if (t.name.empty()) t.name = typeName;
  t.description = std::move(description);
  t.settings = std::move(settings);
}

void RegisterTypeName(std::type_index type, const std::string& typeName) { Raw().names[type] = typeName; }

const ComponentType* FindComponentType(const std::string& typeName) {
  Registry& r = Get();
  auto it = r.types.find(typeName);
  // A type known only through RegisterMethod cannot be created
  if (it == r.types.end() || !it->second.factory) return nullptr;
  return &it->second;
}

std::vector<std::string> RegisteredTypeNames() {
  std::vector<std::string> names;
  for (const auto& [name, t] : Get().types) {
    if (t.factory) names.push_back(name);
  }
  return names;
}

std::string TypeNameOf(std::type_index type) {
  // Called for its effect: the built-in names must be recorded before the look-up.
  Get();
  auto& names = Raw().names;
  auto it = names.find(type);
  return it == names.end() ? std::string() : it->second;
}

}  // namespace tv::scene
