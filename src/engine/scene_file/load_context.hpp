// Loader-internal state shared by the scene loader and SettingsReader: the file being
// read, the scene being built, and the references and listeners to resolve at the end.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"

namespace tv {
class Font;
struct TextAsset;
}  // namespace tv

namespace tv::scene {

// Thrown while building; the loader turns it into "<file>: <pointer>: <message>"
class SceneError : public std::runtime_error {
 public:
  SceneError(std::string pointer, std::string message)
      : std::runtime_error(message), pointer(std::move(pointer)), message(std::move(message)) {}
  std::string pointer;
  std::string message;
};

struct LoadContext {
  LoadContext(Engine& engine, std::string file) : engine(engine), file(std::move(file)) {}
  Engine& engine;
  std::string file;
  Scene* scene = nullptr;
  const nlohmann::json* textAssets = nullptr;  // the top-level "textAssets" object, if any
  std::string textAssetsPointer = "/textAssets";

  struct PendingRef {
    std::string pointer;
    std::string value;      // element path or name
    std::string typeLabel;  // empty for an element reference
    std::function<bool(Element*)> bind;
  };
  std::vector<PendingRef> refs;

  // A button's persistent listener: its call goes through slot, filled once resolved
  struct PendingListener {
    std::string pointer;  // of the listener record
    std::string target;
    std::string component;
    std::string method;
    std::shared_ptr<std::function<void()>> slot;
  };
  std::vector<PendingListener> listeners;

  // Shared within one file: the same text asset name or font description gives one object
  std::map<std::string, std::shared_ptr<TextAsset>> textAssetCache;
  std::map<std::string, std::shared_ptr<Font>> fontCache;
};

// JSON pointer helpers
std::string PointerJoin(const std::string& pointer, const std::string& key);
std::string PointerJoin(const std::string& pointer, std::size_t index);
// "a number", "\"abc\"", "an array", ... for messages
std::string Describe(const nlohmann::json& value);

// Element look-up by path ("A/B/C" from a root) or by a name one element carries;
// throws SceneError at pointer when dangling or ambiguous
Element* ResolveElement(LoadContext& context, const std::string& value, const std::string& pointer);

}  // namespace tv::scene
