// Reads one component's designer settings from a scene description, with precise error
// positions. Apply functions of registered component types receive one.
//
//   void ApplySpinner(tv::Component& c, tv::scene::SettingsReader& r) {
//     auto& s = static_cast<Spinner&>(c);
//     r.Read("speed", s.speed);                // absent: the field keeps its value
//     r.ReadRef("target", s.target);           // element path or name, resolved later
//     TV_READ_FIELDS(r, s, clockwise, label);  // each under its field's own name
//   }
//
// Every Read/Has call marks its key as known; after Apply, a key that no call asked for
// is an "unknown setting name" error. A value of the wrong form is an error naming the
// file, the JSON pointer, what was expected and what was found. References are resolved
// after the whole scene is built: write them straight into the component's own fields
// (or into records of a list read by ReadList), never into locals copied later.
//
// A describing reader (Describing) reads no file: each call adds its setting to a JSON
// Schema instead (its kind, and the field's value as the default), so the scene schema
// comes from the very calls that read scenes (engine/scene_file/scene_schema.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/audio_clip.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/text_asset.hpp"
#include "engine/core/element.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/scene_file/component_registry.hpp"

namespace tv {
class Engine;
class Font;
class ResourceLoader;
}  // namespace tv

namespace tv::scene {

struct LoadContext;  // loader-internal

class SettingsReader {
 public:
  SettingsReader(LoadContext& context, const nlohmann::json& object, std::string pointer);
  // A reader that describes instead of reading: every setting asked for is added to
  // `schema` (a JSON Schema object); values are left alone, Has answers true
  static SettingsReader Describing(LoadContext& context, nlohmann::json& schema);
  bool describing() const { return describe_ != nullptr; }

  // Presence (marks the key as known)
  bool Has(const std::string& name);

  // Plain values; an absent key leaves the value as it is
  void Read(const std::string& name, bool& value);
  void Read(const std::string& name, int& value);
  void Read(const std::string& name, std::int64_t& value);  // a whole number that fits 64 bits
  void Read(const std::string& name, float& value);
  void Read(const std::string& name, double& value);
  void Read(const std::string& name, std::string& value);
  void Read(const std::string& name, std::vector<std::string>& value);
  void Read(const std::string& name, Color& value);  // [r, g, b] or [r, g, b, a], or "#RRGGBB[AA]"
  void Read(const std::string& name, Vec2& value);   // [x, y]

  // Resources (through engine.resources); null in the file gives an empty handle
  void Read(const std::string& name, std::shared_ptr<Sprite>& value);     // resource id
  void Read(const std::string& name, std::shared_ptr<AudioClip>& value);  // resource id
  // Resource id, {"text": "inline"} or {"asset": "<name in the scene's textAssets>"}
  void Read(const std::string& name, std::shared_ptr<TextAsset>& value);
  // {"families": [...], "size": n}, {"builtin": "Arial.ttf", "size": n} or "Arial.ttf"
  void Read(const std::string& name, std::shared_ptr<Font>& value);

  // One of the given names, e.g. ReadEnum(name, mode, {{"Clamped", Mode::Clamped}, ...})
  template <class E>
  void ReadEnum(const std::string& name, E& value, std::initializer_list<std::pair<const char*, E>> names) {
    std::vector<std::string> labels;
    int current = -1;
    for (const auto& [label, v] : names) {
      if (v == value) current = static_cast<int>(labels.size());
      labels.emplace_back(label);
    }
    if (describing()) return DescribeChoice(name, labels, current);
    int index = ReadChoice(name, labels);
    if (index >= 0) value = (names.begin() + index)->second;
  }

  // References to elements of the same scene, by path ("Canvas/Game/Name") or by a name
  // that only one element carries; null leaves the reference empty. Read of a handle is
  // ReadRef.
  void ReadRef(const std::string& name, Handle<Element>& element);
  template <class T>
  void ReadRef(const std::string& name, Handle<T>& component) {
    static_assert(std::is_base_of_v<Component, T>);
    Handle<T>* slot = &component;
    ReadRefDeferred(name, TypeLabel(std::type_index(typeid(T))), [slot](Element* e) {
      if (!e) {
        *slot = nullptr;
        return true;
      }
      T* c = e->GetComponent<T>();
      if (!c) return false;
      *slot = c;
      return true;
    });
  }
  template <class T>
  void Read(const std::string& name, Handle<T>& reference) {
    ReadRef(name, reference);
  }

  // A list of records, each an object read by readRecord with its own reader; the list is
  // replaced when the key is present
  template <class R>
  void ReadList(const std::string& name, std::vector<R>& list,
                std::type_identity_t<std::function<void(SettingsReader&, R&)>> readRecord) {
    if (describing()) {
      // The records' fields from a new record; the default from the list as it is
      return DescribeList(name, list.size(), [&](SettingsReader& record, std::size_t i) {
        R fresh{};
        readRecord(record, i < list.size() ? list[i] : fresh);
      });
    }
    std::size_t count = BeginList(name);
    if (count == NotPresent) return;
    list.clear();
    list.resize(count);  // sized once: deferred references point into the records
    for (std::size_t i = 0; i < count; ++i) {
      SettingsReader record = RecordReader(name, i);
      readRecord(record, list[i]);
      record.Finish();
    }
  }

  // A nested object read by readObject with its own reader (unknown keys are errors)
  void ReadObject(const std::string& name, const std::function<void(SettingsReader&)>& readObject);

  // Context
  Engine& engine() const;
  // JSON pointer of this settings object (or of a record)
  const std::string& pointer() const { return pointer_; }
  // Error at a key of this object (or at the object with an empty key); does not return
  [[noreturn]] void Fail(const std::string& name, const std::string& message) const;
  // Checks that every key was asked for
  void Finish() const;
  // Loader state (engine-internal readers such as the built-in types use it)
  LoadContext& context() const { return *context_; }

 private:
  static constexpr std::size_t NotPresent = static_cast<std::size_t>(-1);
  const nlohmann::json* Get(const std::string& name);
  // The value at name, null when absent; one for which is() is false is the error
  // "expected <expected>, found ..."
  const nlohmann::json* GetAs(const std::string& name, bool (nlohmann::json::*is)() const noexcept,
                              const char* expected);
  std::string At(const std::string& name) const;
  int ReadChoice(const std::string& name, const std::vector<std::string>& labels);
  // The forms every resource setting takes: absent leaves the value, null empties it, a
  // text is a resource id loaded by load (not found: an error naming what). Any other
  // value is returned for the caller's own forms; null when it was read.
  template <class T>
  const nlohmann::json* ReadResourceId(const std::string& name, std::shared_ptr<T>& value, const char* what,
                                       std::shared_ptr<T> (ResourceLoader::*load)(std::string_view));
  void ReadRefDeferred(const std::string& name, std::string typeLabel, std::function<bool(Element*)> bind);
  // Describing (settings_schema.cpp)
  void DescribeSetting(const std::string& name, nlohmann::json schema);
  void DescribeChoice(const std::string& name, const std::vector<std::string>& labels, int current);
  // record(reader, i) reads record i of the list, or a new record for i == count
  void DescribeList(const std::string& name, std::size_t count,
                    const std::function<void(SettingsReader&, std::size_t)>& record);
  std::size_t BeginList(const std::string& name);
  SettingsReader RecordReader(const std::string& name, std::size_t index);
  static std::string TypeLabel(std::type_index type);

  LoadContext* context_;
  const nlohmann::json* object_;
  std::string pointer_;
  std::set<std::string> known_;
  nlohmann::json* describe_ = nullptr;  // the schema a describing reader fills
};

}  // namespace tv::scene

// Reads fields of an object each under its own name, in the order given:
//   TV_READ_FIELDS(r, v, loop, volume);   // r.Read("loop", v.loop); r.Read("volume", v.volume);
// so a setting's key and its field are one word. Up to 64 fields a call.
#define TV_READ_FIELDS(reader, object, ...) \
  do {                                       \
    TV_READ_FIELDS_X64_(TV_READ_FIELDS_EACH_(reader, object, __VA_ARGS__)) \
  } while (false)

// Each rescan of the list expands one more field
#define TV_READ_FIELDS_X64_(...) \
  TV_READ_FIELDS_X16_(TV_READ_FIELDS_X16_(TV_READ_FIELDS_X16_(TV_READ_FIELDS_X16_(__VA_ARGS__))))
#define TV_READ_FIELDS_X16_(...) \
  TV_READ_FIELDS_X4_(TV_READ_FIELDS_X4_(TV_READ_FIELDS_X4_(TV_READ_FIELDS_X4_(__VA_ARGS__))))
#define TV_READ_FIELDS_X4_(...) \
  TV_READ_FIELDS_X1_(TV_READ_FIELDS_X1_(TV_READ_FIELDS_X1_(TV_READ_FIELDS_X1_(__VA_ARGS__))))
#define TV_READ_FIELDS_X1_(...) __VA_ARGS__
#define TV_READ_FIELDS_EACH_(reader, object, field, ...) \
  (reader).Read(#field, (object).field);                  \
  __VA_OPT__(TV_READ_FIELDS_AGAIN_ TV_READ_FIELDS_PARENS_(reader, object, __VA_ARGS__))
#define TV_READ_FIELDS_PARENS_ ()
#define TV_READ_FIELDS_AGAIN_() TV_READ_FIELDS_EACH_
