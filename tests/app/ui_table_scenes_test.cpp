// The UI table against the scenes a game starts from: the demo and what `tovalen new`
// writes. A screen or panel a scene holds without a row of the table, or a row whose name
// the scene does not carry, fails here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "app/new_game/new_game.hpp"
#include "app/session/game_session.hpp"
#include "engine/ui/canvas.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen::app {
namespace {

namespace fs = std::filesystem;

bool IsRootOfARow(const std::string& name) {
  for (const UiRef& ref : UiTable) {
    if (ref.role != UiRole::Part && name == ref.element) return true;
  }
  return false;
}

void ExpectTableCoversScene(const fs::path& gameDir) {
  GameSession session;
  session.engine.log.echoToStderr = false;
  GameOptions options;
  options.gameDir = gameDir.string();
  options.adsMode = "none";
  options.storySettings.emplace_back("enableCgGallery", true);
  std::string error;
  ASSERT_TRUE(session.Load(options, &error)) << error;
  TovalenRovuvuDE& story = *session.story;
  // A gallery the scene lacks is built in code as it first opens
  story.EnsureGalleryUI();
  ASSERT_TRUE(story.canvas);
  // Every screen, panel and popup under the canvas, those built in code included
  for (const tv::Element* child : story.canvas->element()->children()) {
    EXPECT_TRUE(IsRootOfARow(child->name())) << gameDir << ": \"" << child->name() << "\" has no row";
  }
  // Every row found by its name
  for (const UiRef& ref : UiTable) {
    const bool set = std::visit([&](auto member) { return (story.*member).get() != nullptr; }, ref.member);
    EXPECT_TRUE(set) << gameDir << ": " << ref.field << " (\"" << ref.element << "\") not found";
  }
}

TEST(UiTableScenes, TheDemoAndANewGameHoldEveryRowAndNoRootWithoutOne) {
  const char* source = std::getenv("TOVALEN_SOURCE_DIR");
  ExpectTableCoversScene(fs::path(source ? source : ".") / "content");

  const fs::path dir = fs::temp_directory_path() / ("tovalen_ui_table_" + std::to_string(::getpid()));
  std::string error;
  ASSERT_TRUE(WriteNewGame(dir, {}, &error)) << error;
  ExpectTableCoversScene(dir);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tovalen::app
