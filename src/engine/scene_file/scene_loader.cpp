/*
 * Turns scene JSON into live elements and components, or into one error message. LoadSceneFile
 * reads the bytes, LoadSceneText repairs and parses them, and LoadSceneJson runs Build, which
 * walks the elements depth first through BuildElement and BuildComponent. A LoadContext travels
 * along and collects the references and listeners, which are resolved only when every element
 * exists. Problems in the scene are thrown as SceneError with a JSON pointer and caught in
 * LoadSceneJson, which destroys what was built.
 */
#include "engine/scene_file/scene_loader.hpp"

#include <set>

#include "engine/config.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"
#include "engine/platform/file_read.hpp"
#include "engine/scene_file/component_registry.hpp"
#include "engine/scene_file/game_id.hpp"
#include "engine/scene_file/game_presentation.hpp"
#include "engine/scene_file/json_reader.hpp"
#include "engine/scene_file/load_context.hpp"
#include "engine/scene_file/settings_reader.hpp"
#include "engine/text/utf8.hpp"

namespace tv::scene {

using nlohmann::json;

namespace {

const json& EmptyObject() {
  static const json empty = json::object();
  return empty;
}

// The array size is deduced, so a key added to one of the key arrays is accepted here without
// further change. A component with "Type" fails with: unknown component key "Type" (expected one
// of "type", "enabled", "settings").
template <std::size_t N>
void CheckKeys(const json& object, const std::string& pointer, const char* const (&allowed)[N], const char* what) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    std::string list;
    for (const char* a : allowed) {
      known = known || it.key() == a;
      list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
    }
    if (!known) {
      throw SceneError(PointerJoin(pointer, it.key()),
                       "unknown " + std::string(what) + " key \"" + it.key() + "\" (expected one of " + list + ")");
    }
  }
}

// Null means the key is absent. A key given as JSON null yields a pointer to that null, so the
// callers' type checks refuse it.
const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string KnownTypes() {
  std::string list;
  for (const std::string& n : RegisteredTypeNames()) list += (list.empty() ? "" : ", ") + n;
  return list;
}

void ReadRect(LoadContext& ctx, const json& j, const std::string& pointer, RectTransform& rt) {
  if (!j.is_object()) throw SceneError(pointer, "expected a rectangle (object), found " + Describe(j));
  SettingsReader r(ctx, j, pointer);
  ReadRectSettings(r, rt);
  r.Finish();
}

}  // namespace

void ReadRectSettings(SettingsReader& r, RectTransform& rt) {
  bool offsets = r.Has("offsetMin") || r.Has("offsetMax");
  bool shorthand = r.Has("anchoredPosition") || r.Has("size");
  // Offsets, or size with position, are two ways to state the same rectangle, so offsetMin beside
  // size is refused, while anchors and pivot go with either. A describing reader is exempt,
  // because it describes the settings instead of choosing one form.
  if (offsets && shorthand && !r.describing()) {
    r.Fail("", "expected either offsetMin/offsetMax or anchoredPosition/size, not both");
  }
  // Anchors and pivot are set before the size and position setters run, so those work with the
  // file's values and not the defaults.
  TV_READ_FIELDS(r, rt, anchorMin, anchorMax, pivot, offsetMin, offsetMax);
  // Size first: it keeps the pivot where it is, then the pivot moves
  if (r.Has("size")) {
    Vec2 size;
    r.Read("size", size);
    rt.SetSizeDelta(size);
  }
  if (r.Has("anchoredPosition")) {
    Vec2 position;
    r.Read("anchoredPosition", position);
    rt.SetAnchoredPosition(position);
  }
}

namespace {

// The record's shape and type name are checked before the factory runs, because the factory
// already adds the component to the element. After that come the settings, the check for unread
// keys, and last the enabled state.
void BuildComponent(LoadContext& ctx, Element& element, const json& j, const std::string& pointer) {
  if (!j.is_object()) throw SceneError(pointer, "expected a component (object), found " + Describe(j));
  CheckKeys(j, pointer, ComponentKeys, "component");
  const json* type = Member(j, "type");
  if (!type) throw SceneError(pointer, "expected a \"type\" naming the component type");
  if (!type->is_string()) throw SceneError(PointerJoin(pointer, "type"), "expected a component type name, found " + Describe(*type));
  const std::string& typeName = type->get_ref<const std::string&>();
  const ComponentType* registered = FindComponentType(typeName);
  if (!registered) {
    throw SceneError(PointerJoin(pointer, "type"),
                     "unknown component type \"" + typeName + "\" (known: " + KnownTypes() + ")");
  }
  const json* settings = Member(j, "settings");
  if (settings && !settings->is_object()) {
    throw SceneError(PointerJoin(pointer, "settings"), "expected the settings (object), found " + Describe(*settings));
  }
  const json* enabled = Member(j, "enabled");
  if (enabled && !enabled->is_boolean()) {
    throw SceneError(PointerJoin(pointer, "enabled"), "expected true or false, found " + Describe(*enabled));
  }
  Component* component = registered->factory(element);
  if (!component) throw SceneError(pointer, "the factory of \"" + typeName + "\" made no component");
  std::string settingsPointer = PointerJoin(pointer, "settings");
  SettingsReader reader(ctx, settings ? *settings : EmptyObject(), settingsPointer);
  if (registered->apply) {
    try {
      registered->apply(*component, reader);
    } catch (const SceneError&) {
      // Rethrown as it is, to keep the pointer to the exact setting; the handler below would also
      // match it and report the settings as a whole.
      throw;
    } catch (const std::exception& e) {
      throw SceneError(settingsPointer, "the settings of \"" + typeName + "\" could not be applied: " + e.what());
    }
  }
  reader.Finish();
  if (enabled) component->SetEnabled(enabled->get<bool>());
}

// Builds one element and, by recursion, its subtree. Roots come in with depth 1 and each level
// adds 1, so with a limit of 3 A/B/C loads and a child of C is refused. This also bounds the
// recursion for JSON that did not come through ReadJson.
void BuildElement(LoadContext& ctx, const json& j, const std::string& pointer, Element* parent, int depth) {
  if (!j.is_object()) throw SceneError(pointer, "expected an element (object), found " + Describe(j));
  if (depth > config::MaxElementDepth) {
    throw SceneError(pointer, "elements nested deeper than " + std::to_string(config::MaxElementDepth) + " levels");
  }
  CheckKeys(j, pointer, ElementKeys, "element");
  const json* name = Member(j, "name");
  if (!name) throw SceneError(pointer, "expected a \"name\" for the element");
  if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
    throw SceneError(PointerJoin(pointer, "name"), "expected a non-empty element name, found " + Describe(*name));
  }
  // Repaired here too, since LoadSceneJson can be given JSON that never passed through
  // LoadSceneText.
  std::string elementName = text::RepairUtf8(name->get_ref<const std::string&>());
  // The slash separates the parts of an element path such as "A/B/C", so a name holding one would
  // be ambiguous there.
  if (elementName.find('/') != std::string::npos) {
    throw SceneError(PointerJoin(pointer, "name"), "expected an element name without '/', found " + Describe(*name));
  }
  const json* active = Member(j, "active");
  if (active && !active->is_boolean()) {
    throw SceneError(PointerJoin(pointer, "active"), "expected true or false, found " + Describe(*active));
  }
  // Tested before the element is created, so the loops below can index these values without
  // looking at their type.
  for (const char* list : {"components", "children", "hideFlags"}) {
    if (const json* v = Member(j, list); v && !v->is_array()) {
      throw SceneError(PointerJoin(pointer, list), "expected an array, found " + Describe(*v));
    }
  }

  Element* e = ctx.engine.CreateElement(elementName, parent, parent ? nullptr : ctx.scene);
  if (active) e->SetActive(active->get<bool>());
  if (const json* flags = Member(j, "hideFlags")) {
    for (std::size_t i = 0; i < flags->size(); ++i) {
      const json& f = (*flags)[i];
      // Comparing a JSON value that is not a string with text gives false, so a number or null
      // ends in the error branch.
      if (f == "HideInHierarchy") {
        e->hideFlags |= HideInHierarchy;
      } else if (f == "DontSave") {
        e->hideFlags |= DontSave;
      } else {
        throw SceneError(PointerJoin(PointerJoin(pointer, "hideFlags"), i),
                         "expected \"HideInHierarchy\" or \"DontSave\", found " + Describe(f));
      }
    }
  }
  // A component's settings are read after its own element's rectangle but before the children
  // exist. A setting that names a child therefore has to wait in ctx.refs.
  if (const json* rect = Member(j, "rect")) ReadRect(ctx, *rect, PointerJoin(pointer, "rect"), e->rect);
  if (const json* components = Member(j, "components")) {
    for (std::size_t i = 0; i < components->size(); ++i) {
      BuildComponent(ctx, *e, (*components)[i], PointerJoin(PointerJoin(pointer, "components"), i));
    }
  }
  if (const json* children = Member(j, "children")) {
    for (std::size_t i = 0; i < children->size(); ++i) {
      BuildElement(ctx, (*children)[i], PointerJoin(PointerJoin(pointer, "children"), i), e, depth + 1);
    }
  }
}

void ResolveReferences(LoadContext& ctx) {
  for (LoadContext::PendingRef& ref : ctx.refs) {
    // Runs after the whole tree is built, so a reference may point to an element that comes later
    // in the file. bind returns false when the element lacks the wanted component.
    Element* e = ResolveElement(ctx, ref.value, ref.pointer);
    if (!ref.bind(e)) {
      throw SceneError(ref.pointer, "expected an element carrying " + ref.typeLabel + ", found \"" + ref.value +
                                        "\" (that element has no " + ref.typeLabel + ")");
    }
  }
}

void ResolveListeners(LoadContext& ctx) {
  for (LoadContext::PendingListener& l : ctx.listeners) {
    Element* target = ResolveElement(ctx, l.target, PointerJoin(l.pointer, "target"));
    const ComponentType* type = FindComponentType(l.component);
    if (!type) {
      throw SceneError(PointerJoin(l.pointer, "component"),
                       "unknown component type \"" + l.component + "\" (known: " + KnownTypes() + ")");
    }
    if (!type->finder || !type->finder(*target)) {
      throw SceneError(PointerJoin(l.pointer, "component"),
                       "expected a component that \"" + l.target + "\" carries, found \"" + l.component + "\"");
    }
    const std::function<void(Component&)>* method = nullptr;
    std::string known;
    // No early exit on a match, because known collects the names for the message. RegisterMethod
    // replaces a method of the same name, so at most one matches.
    for (const auto& [name, fn] : type->methods) {
      if (name == l.method) method = &fn;
      known += (known.empty() ? "" : ", ") + name;
    }
    if (!method) {
      throw SceneError(PointerJoin(l.pointer, "method"), "unknown method \"" + l.method + "\" of \"" + l.component +
                                                              "\" (known: " + (known.empty() ? "none" : known) + ")");
    }
    // A handle: the target may be destroyed before the click
    *l.slot = [target = Handle<Element>(target), finder = type->finder, call = *method] {
      // The finder searches anew on each call, so a component removed since loading makes the call
      // do nothing. finder and call are copies, so a later registration under the same name does
      // not change this listener.
      if (!target) return;
      if (Component* c = finder(*target)) call(*c);
    };
  }
}

// The scene's optional "mediaMemoryMB": whole MB within the engine's range; 0 when absent
std::size_t ReadMediaMemory(const json& j) {
  const json* mb = Member(j, "mediaMemoryMB");
  if (!mb) return 0;
  if (!mb->is_number_integer() || mb->get<std::int64_t>() < config::MinMediaMemoryMB ||
      mb->get<std::int64_t>() > config::MaxMediaMemoryMB) {
    throw SceneError("/mediaMemoryMB", "expected a whole number of MB from " + std::to_string(config::MinMediaMemoryMB) +
                                           " to " + std::to_string(config::MaxMediaMemoryMB) + ", found " + Describe(*mb));
  }
  // MB to bytes: 64 becomes 64 << 20 = 67108864.
  return static_cast<std::size_t>(mb->get<std::int64_t>()) << 20;
}

// The top-level keys are all checked before CreateScene, so an error in them leaves ctx.scene null
// and nothing to undo.
Scene* Build(LoadContext& ctx, const json& j) {
  if (!j.is_object()) throw SceneError("", "expected a scene (object), found " + Describe(j));
  CheckKeys(j, "", SceneKeys, "scene");
  GameIdResult gameId = ReadGameId(j);
  if (!gameId.error.empty()) throw SceneError("/gameId", gameId.error);
  PresentationResult presentation = ReadPresentation(j);
  if (!presentation.error.empty()) throw SceneError(presentation.pointer, presentation.error);
  std::size_t mediaMemory = ReadMediaMemory(j);
  const json* name = Member(j, "name");
  if (!name || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    throw SceneError("/name", "expected a non-empty scene name, found " + (name ? Describe(*name) : "nothing"));
  }
  const json* elements = Member(j, "elements");
  if (!elements || !elements->is_array()) {
    throw SceneError("/elements", "expected an array of elements, found " + (elements ? Describe(*elements) : "nothing"));
  }
  if (const json* assets = Member(j, "textAssets")) {
    if (!assets->is_object()) throw SceneError("/textAssets", "expected an object of named texts, found " + Describe(*assets));
    for (auto it = assets->begin(); it != assets->end(); ++it) {
      if (!it->is_string()) throw SceneError(PointerJoin("/textAssets", it.key()), "expected a text, found " + Describe(*it));
    }
    ctx.textAssets = assets;
  }
  // From here on a throw leaves ctx.scene set, which tells LoadSceneJson that there is something
  // to destroy.
  ctx.scene = ctx.engine.CreateScene(name->get<std::string>());
  ctx.scene->gameId = gameId.id;
  ctx.scene->gameTitle = presentation.value.gameTitle;
  ctx.scene->icon = presentation.value.icon;
  ctx.scene->themeColor = presentation.value.themeColor;
  ctx.scene->mediaMemoryBytes = mediaMemory;
  ctx.scene->loaded = false;  // not findable until complete
  for (std::size_t i = 0; i < elements->size(); ++i) {
    BuildElement(ctx, (*elements)[i], PointerJoin("/elements", i), nullptr, 1);
  }
  ResolveReferences(ctx);
  ResolveListeners(ctx);
  return ctx.scene;
}

std::string Format(const std::string& file, const std::string& pointer, const std::string& message) {
  return file + ": " + (pointer.empty() ? "(top level)" : pointer) + ": " + message;
}

}  // namespace

LoadResult LoadSceneJson(Engine& engine, const json& j, std::string file) {
  LoadContext ctx(engine, file);
  engine.BeginSceneLoad();
  std::string error;
  try {
    Scene* scene = Build(ctx, j);
    // Set before EndSceneLoad, so the scene already counts as loaded when Awake runs.
    scene->loaded = true;
    engine.EndSceneLoad();  // Awake and OnEnable of the whole scene, settings applied
    return {scene, ""};
  } catch (const SceneError& e) {
    error = Format(file, e.pointer, e.message);
  } catch (const std::exception& e) {
    error = Format(file, "", std::string("could not be loaded: ") + e.what());
  }
  // Nothing half-built stays: the staged elements go, the scene stays unloaded and empty
  if (ctx.scene) {
    // Copied, so the loop does not depend on what Destroy does to the scene's own list.
    std::vector<Element*> roots = ctx.scene->roots;
    for (Element* root : roots) engine.Destroy(root);
    ctx.scene->loaded = false;
  }
  // Balances BeginSceneLoad on the failing path too, and comes after the destroying because this
  // call is what runs Awake.
  engine.EndSceneLoad();
  return {nullptr, error};
}

LoadResult LoadSceneText(Engine& engine, const std::string& text, std::string file) {
  // A syntax error, a number too large for a double, nesting too deep or a key given twice
  JsonRead read = ReadJson(text::RepairUtf8(text));
  // The parser's message already carries its place in the text, so only the file is put in front.
  // The engine has not been touched yet.
  if (!read.ok()) return {nullptr, file + ": " + read.error};
  return LoadSceneJson(engine, read.value, std::move(file));
}

LoadResult LoadSceneFile(Engine& engine, const std::string& path) {
  std::string bytes, error;
  if (!ReadWholeFile(Utf8Path(path), &bytes, &error)) return {nullptr, path + ": cannot read the file (" + error + ")"};
  return LoadSceneText(engine, bytes, path);
}

}  // namespace tv::scene
