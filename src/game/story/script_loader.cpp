// Script loading: the scene's script, else the resource "Tovalen_AllRoutes", else the
// file in the read-only data folder; with no text at all, a one-line fallback story.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/resource_loader.hpp"
#include "engine/core/engine.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

constexpr const char* ScriptResourceId = "Tovalen_AllRoutes";

}  // namespace

void TovalenRovuvuDE::LoadScript() {
  // The text is parsed where it lies (the asset's or the file's buffer), never copied
  std::shared_ptr<tv::TextAsset> asset = scriptAsset;
  std::optional<std::string> file;
  std::string_view text;
  if (asset) {
    // Set with the scene: the only source, even when its text is empty
    text = asset->text;
  } else if (tv::ResourceLoader* loader = engine().resources) {
    if ((asset = loader->LoadText(ScriptResourceId))) text = asset->text;
    // An existing file that cannot be read counts as absent
    if (text.empty() && loader->DataFileExists(streamingAssetsFileName)) {
      if ((file = loader->ReadDataFile(streamingAssetsFileName))) text = *file;
    }
  }

  nodes.Clear();
  scriptDefinitions = {};
  if (text.empty()) {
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
