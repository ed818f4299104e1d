// Script loading: the scene's script, else the resource "Tovalen_AllRoutes", else the
// file in the read-only data folder; with no text at all, a one-line fallback story.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/resource_loader.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/core/engine.hpp"
#include "game/story/story_component.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen {
namespace {

constexpr const char* ScriptResourceId = "Tovalen_AllRoutes";
constexpr std::string_view ScriptExtensions[] = {".txt", ""};
constexpr std::string_view ExactName[] = {""};

// Why neither the resource nor the data file gave a text, in words an author can act on
std::string MissingScriptReason(const tv::ResourceLoader& loader, const std::string& dataName,
                                const tv::TextAsset* resource, bool dataFileRead) {
  if (auto file = loader.TextFilePath(ScriptResourceId)) {
    return file->string() + (resource ? " is empty" : " cannot be read");
  }
  if (auto file = loader.DataFilePath(dataName)) {
    return file->string() + (dataFileRead ? " is empty" : " cannot be read");
  }
  auto refused = tv::FindRefused(loader.resourcesRoot(), ScriptResourceId, ScriptExtensions);
  if (!refused) refused = tv::FindRefused(loader.dataRoot(), dataName, ExactName);
  if (refused) return refused->string() + " leads outside the game folder or is no regular file";
  std::string where;
  if (!loader.resourcesRoot().empty()) where = tv::PathUtf8(loader.resourcesRoot() / (std::string(ScriptResourceId) + ".txt"));
  if (!loader.dataRoot().empty()) where += (where.empty() ? "" : " nor ") + tv::PathUtf8(loader.dataRoot() / tv::Utf8Path(dataName));
  return where.empty() ? std::string("no story script and no game folder") : "neither " + where + " exists";
}

}  // namespace

void TovalenRovuvuDE::LoadScript() {
  // The text is parsed where it lies (the asset's or the file's buffer), never copied
  std::shared_ptr<tv::TextAsset> asset = scriptAsset;
  std::optional<std::string> file;
  std::string_view text;
  std::string missing;  // why there is no text
  if (asset) {
    // Set with the scene: the only source, even when its text is empty
    text = asset->text;
    if (text.empty()) missing = "the scene's scriptAsset " + asset->name + " is empty";
  } else if (tv::ResourceLoader* loader = engine().resources) {
    if ((asset = loader->LoadText(ScriptResourceId))) text = asset->text;
    // An existing file that cannot be read counts as absent
    if (text.empty() && loader->DataFileExists(streamingAssetsFileName)) {
      if ((file = loader->ReadDataFile(streamingAssetsFileName))) text = *file;
    }
    if (text.empty()) missing = MissingScriptReason(*loader, streamingAssetsFileName, asset.get(), file.has_value());
  } else {
    missing = "no resource loader";
  }

  nodes.Clear();
  scriptDefinitions = {};
  playingFallbackStory = text.empty();
  if (text.empty()) {
    // The author and the player both see it: this warning, and the fallback's one line
    engine().log.Warning("story: no story script (" + missing +
                         "); the one-line fallback story plays and nothing is saved");
    CreateFallbackScript();
  } else {
    ParseScript(text);
  }
  isLoaded = !nodes.empty();

  engine().log.Info("剧情读取完成：节点 " + std::to_string(nodes.size()) + " 个。立绘 " +
                    std::to_string(portraitEntries.size()) + " 项。存档位 " + std::to_string(saveSlotCount) + " 个。");
}

void TovalenRovuvuDE::CreateFallbackScript() {
  VNLine line;
  line.speakerName = "旁白";
  line.text = "没有读取到剧情 TXT。请把 Tovalen_AllRoutes.txt 拖到 Script Asset。";
  nodes.Set("prologue", VNNode{"prologue", "测试", "", {line}});
}

}  // namespace tovalen
