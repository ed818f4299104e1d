/*
 * Reads typed settings out of one JSON object, checking each value and throwing a SceneError that
 * carries its position when it does not fit. A Read call looks its key up through Get, which also
 * notes the name as known, and leaves the caller's value alone when the key is absent; Finish then
 * rejects keys nobody asked for. Nested objects get a reader of their own, with its own known
 * names and position. In describing mode the same Read calls record a schema instead. Text assets
 * and fonts are shared through caches in the LoadContext, which also queues element references.
 */
#include "engine/scene_file/settings_reader.hpp"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <type_traits>

#include "engine/assets/resource_loader.hpp"
#include "engine/scene_file/load_context.hpp"
#include "engine/platform/file_read.hpp"
#include "engine/scene_file/setting_schema.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/font.hpp"

namespace tv::scene {

using nlohmann::json;

// Context and object are kept as pointers, so both must outlive the reader.
SettingsReader::SettingsReader(LoadContext& context, const json& object, std::string pointer)
    : context_(&context), object_(&object), pointer_(std::move(pointer)) {}

Engine& SettingsReader::engine() const { return context_->engine; }

// An empty name stands for the object itself, which lets Fail("", ...) blame a whole record rather
// than one key.
std::string SettingsReader::At(const std::string& name) const {
  return name.empty() ? pointer_ : PointerJoin(pointer_, name);
}

// Does not return. The checks below rely on that and use the value straight after a failed test
// without an else.
void SettingsReader::Fail(const std::string& name, const std::string& message) const {
  throw SceneError(At(name), message);
}

// Marks the name as known even when the key is absent, because Finish cares about what was asked
// for and not what was found. The result points into the JSON object and lives as long as it does.
const json* SettingsReader::Get(const std::string& name) {
  known_.insert(name);
  if (!object_->is_object()) return nullptr;
  auto it = object_->find(name);
  return it == object_->end() ? nullptr : &*it;
}

// Fetches a value and checks it with the json predicate passed in. Null is not let through:
// {"active": null} fails for a bool, and a caller that accepts null uses Get instead.
const json* SettingsReader::GetAs(const std::string& name, bool (json::*is)() const noexcept, const char* expected) {
  const json* v = Get(name);
  if (v && !(v->*is)()) Fail(name, std::string("expected ") + expected + ", found " + Describe(*v));
  return v;
}

bool SettingsReader::Has(const std::string& name) {
  // Lets code guarded by Has run while describing, so optional settings are recorded too. It also
  // means that keys which exclude each other both appear to be present.
  if (describe_) return true;
  return Get(name) != nullptr;
}

// To be called once the settings have been read, as any name not yet asked for counts as unknown;
// it stops at the first one. A describing reader has no input to check.
void SettingsReader::Finish() const {
  if (describe_ || !object_->is_object()) return;
  for (auto it = object_->begin(); it != object_->end(); ++it) {
    if (!known_.contains(it.key())) Fail(it.key(), "unknown setting name \"" + it.key() + "\"");
  }
}

// Plain values

void SettingsReader::Read(const std::string& name, bool& value) {
  // The pattern of the Read overloads: when describing, record the kind with the current value and
  // stop; otherwise assign only if the key is there, so an absent setting keeps its default.
  if (describe_) return DescribeSetting(name, setting_schema::Bool(value));
  if (const json* v = GetAs(name, &json::is_boolean, "true or false")) value = v->get<bool>();
}

void SettingsReader::Read(const std::string& name, double& value) {
  if (describe_) return DescribeSetting(name, setting_schema::Number(value));
  if (const json* v = GetAs(name, &json::is_number, "a number")) value = v->get<double>();
}

void SettingsReader::Read(const std::string& name, float& value) {
  if (describe_) return DescribeSetting(name, setting_schema::Number(value));
  const json* v = GetAs(name, &json::is_number, "a number");
  if (!v) return;
  double d = v->get<double>();
  // Tested before the cast, since converting an out-of-range double to float is undefined: 1e39 is
  // refused, as a float ends near 3.4e38.
  if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(name, "expected a number in float range, found " + Describe(*v));
  value = static_cast<float>(d);
}

// Takes whole numbers written either way: 5 and 5.0 both give 5, while 5.5 and 2147483648 are
// refused.
void SettingsReader::Read(const std::string& name, int& value) {
  if (describe_) return DescribeSetting(name, setting_schema::Whole(value, 32));
  const json* v = GetAs(name, &json::is_number, "a whole number");
  if (!v) return;
  double d = v->get<double>();
  if (v->is_number_float() && d != std::floor(d)) Fail(name, "expected a whole number, found " + Describe(*v));
  // Large unsigned values are compared as integers. The others can go through double, which holds
  // each 32-bit value exactly.
  if (v->is_number_unsigned() ? v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())) {
    Fail(name, "expected a whole number that fits 32 bits, found " + Describe(*v));
  }
  // Both branches come after the range check, so neither cast can overflow.
  value = v->is_number_integer() ? static_cast<int>(v->get<std::int64_t>()) : static_cast<int>(d);
}

// Keeps integers out of double, which is exact only up to 2^53; beyond that a detour would change
// the value. Only numbers written with a fraction or exponent take the floating-point path at the
// end.
void SettingsReader::Read(const std::string& name, std::int64_t& value) {
  if (describe_) return DescribeSetting(name, setting_schema::Whole(value, 64));
  const json* v = GetAs(name, &json::is_number, "a whole number");
  if (!v) return;
  if (v->is_number_unsigned()) {
    // The parser stores non-negative integers as unsigned, so 9223372036854775808 arrives here and
    // has to be refused before the cast would turn it negative.
    if (v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      Fail(name, "expected a whole number that fits 64 bits, found " + Describe(*v));
    }
    value = static_cast<std::int64_t>(v->get<std::uint64_t>());
    return;
  }
  if (v->is_number_integer()) {
    value = v->get<std::int64_t>();
    return;
  }
  double d = v->get<double>();
  if (d != std::floor(d)) Fail(name, "expected a whole number, found " + Describe(*v));
  // 2^63 is exactly representable; anything from there on does not fit
  if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
    Fail(name, "expected a whole number that fits 64 bits, found " + Describe(*v));
  }
  value = static_cast<std::int64_t>(d);
}

// Unlike numbers and bools, a text may be null. Invalid UTF-8 is repaired rather than refused.
void SettingsReader::Read(const std::string& name, std::string& value) {
  if (describe_) return DescribeSetting(name, setting_schema::Text(value));
  const json* v = Get(name);
  if (!v) return;
  if (v->is_null()) {
    value.clear();  // an absent text and an empty text are the same
    return;
  }
  if (!v->is_string()) Fail(name, "expected a text, found " + Describe(*v));
  value = text::RepairUtf8(v->get_ref<const std::string&>());
}

void SettingsReader::Read(const std::string& name, std::vector<std::string>& value) {
  if (describe_) return DescribeSetting(name, setting_schema::Texts(value));
  const json* v = GetAs(name, &json::is_array, "an array of texts");
  if (!v) return;
  // Collected apart and moved over at the end, so a bad item leaves the caller's list as it was.
  std::vector<std::string> out;
  for (std::size_t i = 0; i < v->size(); ++i) {
    const json& item = (*v)[i];
    // Thrown directly instead of through Fail so that the position includes the item's index.
    if (!item.is_string()) throw SceneError(PointerJoin(At(name), i), "expected a text, found " + Describe(item));
    out.push_back(text::RepairUtf8(item.get_ref<const std::string&>()));
  }
  value = std::move(out);
}

namespace {

// Gives -1 for a character that is no hex digit, which is outside the valid 0 to 15.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses "#RRGGBB" or "#RRGGBBAA" and writes to out only on success. "#FF8000" gives 255/255 = 1,
// 128/255 = about 0.502 and 0, with alpha staying at 1.
bool ParseHexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float parts[4] = {1, 1, 1, 1};
  // The accepted lengths leave six or eight digits after the #, so each step has a full pair and k
  // stays within the four parts.
  for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

}  // namespace

void SettingsReader::Read(const std::string& name, Color& value) {
  if (describe_) return DescribeSetting(name, setting_schema::Colour(value));
  const json* v = Get(name);
  if (!v) return;
  const char* expected = "expected a colour [r, g, b] or [r, g, b, a] of numbers from 0 to 1, or \"#RRGGBB[AA]\"";
  if (v->is_string()) {
    if (!ParseHexColor(v->get<std::string>(), value)) Fail(name, std::string(expected) + ", found " + Describe(*v));
    return;
  }
  if (!v->is_array() || (v->size() != 3 && v->size() != 4)) Fail(name, std::string(expected) + ", found " + Describe(*v));
  // Starts at 1 so that a three-number colour is opaque.
  float parts[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < v->size(); ++i) {
    const json& c = (*v)[i];
    if (!c.is_number() || c.get<double>() < 0 || c.get<double>() > 1) {
      throw SceneError(PointerJoin(At(name), i), "expected a number from 0 to 1, found " + Describe(c));
    }
    parts[i] = c.get<float>();
  }
  value = {parts[0], parts[1], parts[2], parts[3]};
}

void SettingsReader::Read(const std::string& name, Vec2& value) {
  if (describe_) return DescribeSetting(name, setting_schema::Vector(value));
  const json* v = Get(name);
  if (!v) return;
  // The order matters: the items may be indexed only once the value is known to be an array of
  // two.
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
    Fail(name, "expected a 2D vector [x, y], found " + Describe(*v));
  }
  value = {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

// Resources

namespace {

// Turns a missing resource loader into an error at the setting that needs it, so callers can use
// the reference without a check.
ResourceLoader& Loader(const SettingsReader& r, const std::string& name, const std::string& what) {
  if (!r.engine().resources) r.Fail(name, "cannot load " + what + ": the engine has no resource loader");
  return *r.engine().resources;
}

}  // namespace

// Handles what the resource kinds have in common: an absent key, null and a string id. It returns
// null when the setting is dealt with, and the JSON value when it has another type, which the
// caller may accept as an object form or refuse.
template <class T>
const json* SettingsReader::ReadResourceId(const std::string& name, std::shared_ptr<T>& value, const char* what,
                                           std::shared_ptr<T> (ResourceLoader::*load)(std::string_view)) {
  const json* v = Get(name);
  if (!v) return nullptr;
  if (v->is_null()) {
    value = nullptr;
    return nullptr;
  }
  if (!v->is_string()) return v;
  const std::string& id = v->get_ref<const std::string&>();
  value = (Loader(*this, name, what).*load)(id);
  if (!value) {
    // A text that is there but cannot be read now (an I/O error, a folder) is not "not found"
    std::string why = "not found";
    // Compiled for texts only, as TextFilePath is a lookup for text files.
    if constexpr (std::is_same_v<T, TextAsset>) {
      if (auto file = Loader(*this, name, what).TextFilePath(id)) {
        std::string bytes, error;
        // Reads the file again just to learn the reason. Should this read succeed, the setting
        // still fails, because the load above has already given nothing.
        why = ReadWholeFile(*file, &bytes, &error) ? "it cannot be read" : "it cannot be read: " + error;
      }
    }
    Fail(name, std::string("expected the id of ") + what + " under the resources root, found \"" + id + "\" (" + why + ")");
  }
  return nullptr;
}

void SettingsReader::Read(const std::string& name, std::shared_ptr<Sprite>& value) {
  if (describe_) return DescribeSetting(name, setting_schema::Picture());
  // Null here means finished: absent, cleared or loaded by id. What follows deals with the object
  // form.
  const json* v = ReadResourceId(name, value, "a picture", &ResourceLoader::LoadSprite);
  if (!v) return;
  if (!v->is_object()) Fail(name, "expected a picture id or {\"texture\": id, ...}, found " + Describe(*v));
  // {"texture": id, "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit": n}
  SettingsReader sub(*context_, *v, At(name));
  std::string texture;
  sub.Read("texture", texture);
  // Checked after the Read because a missing key leaves the string empty without an error, and
  // before the load so that the message names the missing key.
  if (!sub.Has("texture")) sub.Fail("", "expected a \"texture\" resource id in the picture");
  auto tex = Loader(sub, "texture", "a texture").LoadTexture(texture);
  if (!tex) sub.Fail("texture", "expected the id of a texture under the resources root, found \"" + texture + "\" (not found)");
  // Without a "rect" the picture covers the whole texture: 64 by 32 pixels gives {0, 0, 64, 32}.
  RectF rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  // Get also marks "rect" as known; without that Finish would refuse it below.
  if (const json* r = sub.Get("rect")) {
    if (!r->is_array() || r->size() != 4) sub.Fail("rect", "expected [x, y, width, height], found " + Describe(*r));
    for (const json& n : *r) {
      if (!n.is_number()) sub.Fail("rect", "expected [x, y, width, height] of numbers, found " + Describe(*r));
    }
    rect = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
  }
  Vec2 pivot{0.5f, 0.5f};
  float ppu = 100;
  sub.Read("pivot", pivot);
  sub.Read("pixelsPerUnit", ppu);
  // Comes before the sprite is made, so a misspelt key is reported instead of being silently
  // ignored.
  sub.Finish();
  value = Sprite::Create(tex, rect, pivot, ppu);
}

void SettingsReader::Read(const std::string& name, std::shared_ptr<AudioClip>& value) {
  if (describe_) return DescribeSetting(name, setting_schema::Clip());
  // A value that comes back is neither text nor null, and clips have no object form.
  if (const json* v = ReadResourceId(name, value, "an audio clip", &ResourceLoader::LoadAudioClip)) {
    Fail(name, "expected an audio clip id, found " + Describe(*v));
  }
}

void SettingsReader::Read(const std::string& name, std::shared_ptr<TextAsset>& value) {
  if (describe_) return DescribeSetting(name, setting_schema::TextResource());
  const json* v = ReadResourceId(name, value, "a text", &ResourceLoader::LoadText);
  if (!v) return;
  if (!v->is_object()) Fail(name, "expected a text id, {\"text\": ...} or {\"asset\": name}, found " + Describe(*v));
  SettingsReader sub(*context_, *v, At(name));
  // Equal answers mean that both keys are there or neither is; each case is an error.
  if (sub.Has("text") == sub.Has("asset")) sub.Fail("", "expected exactly one of \"text\" and \"asset\"");
  if (sub.Has("text")) {
    auto asset = std::make_shared<TextAsset>();
    // The setting's name serves as the asset's name unless the object gives its own "name". That
    // key belongs to the inline form alone: beside "asset" it is never asked for, so Finish
    // refuses it.
    asset->name = name;
    sub.Read("text", asset->text);
    sub.Read("name", asset->name);
    sub.Finish();
    value = asset;
    return;
  }
  std::string assetName;
  sub.Read("asset", assetName);
  sub.Finish();
  // Settings that name the same entry share one TextAsset within the load, so changing it through
  // one would show in the others.
  auto cached = context_->textAssetCache.find(assetName);
  if (cached != context_->textAssetCache.end()) {
    value = cached->second;
    return;
  }
  const json* assets = context_->textAssets;
  // The empty iterator is only a placeholder for a scene without textAssets; the test below checks
  // assets first and so does not compare it.
  auto it = assets ? assets->find(assetName) : json::const_iterator{};
  if (!assets || it == assets->end()) {
    sub.Fail("asset", "expected the name of an entry of the scene's \"textAssets\", found \"" + assetName + "\"");
  }
  auto asset = std::make_shared<TextAsset>();
  asset->name = assetName;
  asset->text = text::RepairUtf8(it->get_ref<const std::string&>());  // checked to be text by the loader
  context_->textAssetCache[assetName] = asset;
  value = asset;
}

void SettingsReader::Read(const std::string& name, std::shared_ptr<Font>& value) {
  if (describe_) return DescribeSetting(name, setting_schema::FontDescription());
  const json* v = Get(name);
  if (!v) return;
  if (v->is_null()) {
    value = nullptr;
    return;
  }
  // The engine's own resolver takes precedence over the current one.
  FontResolver* resolver = engine().fonts ? engine().fonts : CurrentFontResolver();
  // The description's JSON text is the cache key. Object keys are kept sorted, so their order in
  // the file does not matter, but leaving size out and writing 14 give different keys and thus
  // separate entries.
  std::string key = v->dump();
  if (auto it = context_->fontCache.find(key); it != context_->fontCache.end()) {
    value = it->second;
    return;
  }
  if (v->is_string()) {
    value = Font::GetBuiltin(v->get<std::string>(), resolver);
  } else if (v->is_object()) {
    SettingsReader sub(*context_, *v, At(name));
    if (sub.Has("families") == sub.Has("builtin")) sub.Fail("", "expected exactly one of \"families\" and \"builtin\"");
    // Used when the object gives no size; a plain string name does not pass through here.
    int size = 14;
    sub.Read("size", size);
    if (sub.Has("families")) {
      std::vector<std::string> families;
      sub.Read("families", families);
      if (families.empty()) sub.Fail("families", "expected at least one font family name");
      value = Font::CreateDynamicFontFromOSFont(std::move(families), size, resolver);
    } else {
      std::string builtin;
      sub.Read("builtin", builtin);
      value = Font::GetBuiltin(std::move(builtin), resolver);
      value->size = size;
    }
    // Precedes the caching below, so a description with an unknown key is not stored and a later
    // cache hit stands for one that passed these checks.
    sub.Finish();
  } else {
    Fail(name, "expected a built-in font name or {\"families\": [...], \"size\": n}, found " + Describe(*v));
  }
  context_->fontCache[key] = value;
}

// Choices, references, lists

int SettingsReader::ReadChoice(const std::string& name, const std::vector<std::string>& labels) {
  // Gives the index of the label, or -1 when the key is absent so that the caller can keep its
  // value. Null is not a choice and fails.
  const json* v = Get(name);
  if (!v) return -1;
  std::string allowed;
  // Builds the list for the messages: Left and Right become "Left", "Right".
  for (std::size_t i = 0; i < labels.size(); ++i) allowed += (i ? ", \"" : "\"") + labels[i] + "\"";
  if (!v->is_string()) Fail(name, "expected one of " + allowed + ", found " + Describe(*v));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // An exact comparison, so upper and lower case matter.
    if (labels[i] == v->get_ref<const std::string&>()) return static_cast<int>(i);
  }
  Fail(name, "expected one of " + allowed + ", found " + Describe(*v));
}

void SettingsReader::ReadRefDeferred(const std::string& name, std::string typeLabel, std::function<bool(Element*)> bind) {
  if (describe_) return DescribeSetting(name, setting_schema::Reference(typeLabel));
  const json* v = Get(name);
  if (!v) return;
  // Clearing a reference needs no look-up, so it is bound at once.
  if (v->is_null()) {
    bind(nullptr);
    return;
  }
  if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
    Fail(name, "expected the path or name of an element of this scene, found " + Describe(*v));
  }
  // Only queued, because the element named may come later in the file. The bind function is kept
  // until then, so whatever it captures must still be valid when it runs.
  context_->refs.push_back({At(name), v->get<std::string>(), std::move(typeLabel), std::move(bind)});
}

void SettingsReader::ReadRef(const std::string& name, Handle<Element>& element) {
  // The lambda stores the address of the caller's handle, so the handle must not move or be
  // destroyed before the references are bound. It returns true for whatever element it gets.
  Handle<Element>* slot = &element;
  ReadRefDeferred(name, "", [slot](Element* e) {
    *slot = e;
    return true;
  });
}

std::size_t SettingsReader::BeginList(const std::string& name) {
  const json* v = GetAs(name, &json::is_array, "an array of records");
  // Kept apart from 0, so a caller can tell a missing list from an empty one, which [] gives.
  if (!v) return NotPresent;
  // All items are checked up front, which lets RecordReader treat them as objects.
  for (std::size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_object()) throw SceneError(PointerJoin(At(name), i), "expected a record (object), found " + Describe((*v)[i]));
  }
  return v->size();
}

// Meant to follow BeginList: the list must exist and index be below the size it returned, as the
// constant look-ups here do not check. Each record's reader tracks its own known names, so it
// needs its own Finish.
SettingsReader SettingsReader::RecordReader(const std::string& name, std::size_t index) {
  const json& list = (*object_)[name];
  return SettingsReader(*context_, list[index], PointerJoin(At(name), index));
}

// Runs the callback on a nested reader. When describing, the nested schema is complete once the
// callback returns, and only then is it moved into the parent's.
void SettingsReader::ReadObject(const std::string& name, const std::function<void(SettingsReader&)>& readObject) {
  if (describe_) {
    json object = setting_schema::Object();
    SettingsReader sub = Describing(*context_, object);
    readObject(sub);
    return DescribeSetting(name, std::move(object));
  }
  const json* v = GetAs(name, &json::is_object, "an object");
  if (!v) return;
  SettingsReader sub(*context_, *v, At(name));
  readObject(sub);
  // Done here, so the callback does not have to finish the reader itself.
  sub.Finish();
}

// Names a type for messages: the registered name if there is one, otherwise the demangled C++ name
// without "tv::", so tv::Image reads as Image. If demangling fails, the raw type name is used.
std::string SettingsReader::TypeLabel(std::type_index type) {
  std::string name = TypeNameOf(type);
  if (!name.empty()) return name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  if (status == 0 && demangled) {
    name = demangled;
    // The demangler allocates with malloc, so the text is copied first and then released with
    // free.
    std::free(demangled);
    if (name.rfind("tv::", 0) == 0) name = name.substr(4);
    return name;
  }
  return type.name();
}

}  // namespace tv::scene
