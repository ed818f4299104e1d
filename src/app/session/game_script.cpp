/*
 * Picks one text out of the possible sources of a story script and notes where it came from. Both
 * functions read the loader and the story held by the services, so they need a game that has
 * loaded.
 */
#include "app/session/game_script.hpp"

#include "engine/assets/resource_loader.hpp"
#include "game/story/story_component.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen::app {

namespace {

constexpr const char* ScriptResourceId = "Tovalen_AllRoutes";

}  // namespace

GameScript FindGameScript(const GameServices& game) {
  GameScript script;
  const TovalenRovuvuDE& story = *game.story;
  tv::ResourceLoader& loader = *game.resources;
  if (story.scriptAsset) {
    // The only source once set, even when its text is empty
    script.text = story.scriptAsset->text;
    // The path only serves the report: the text is already taken, so an asset with no file behind
    // it still counts.
    if (auto file = loader.TextFilePath(story.scriptAsset->name)) {
      script.file = file->string();
      script.where = script.file;
    } else {
      script.where = "the scene's scriptAsset (\"" + story.scriptAsset->name + "\")";
    }
  } else {
    auto resource = loader.LoadText(ScriptResourceId);
    if (auto file = loader.TextFilePath(ScriptResourceId); resource && file && !resource->text.empty()) {
      script.file = file->string();
      script.text = resource->text;
    } else if (auto data = loader.DataFilePath(story.streamingAssetsFileName)) {
      // An empty resource falls through to the data folder, as the game does
      if (std::optional<std::string> text = loader.ReadDataFile(story.streamingAssetsFileName)) {
        script.file = data->string();
        script.text = std::move(*text);
      }
    }
    // Stays empty when neither source gave a text.
    script.where = script.file;
  }
  // An empty scriptAsset or data file counts as not found, although where may already name it.
  script.found = !script.text.empty();
  return script;
}

std::string ScriptSearchPlaces(const GameServices& game) {
  return tv::PathUtf8(game.resources->resourcesRoot() / (std::string(ScriptResourceId) + ".txt")) + " or " +
         tv::PathUtf8(game.resources->dataRoot() / tv::Utf8Path(game.story->streamingAssetsFileName));
}

}  // namespace tovalen::app
