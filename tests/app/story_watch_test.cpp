// The edit-and-see loop: starting at a node and line, and a running game session whose
// story script and scene are rewritten on disk
#include "app/play/story_watch.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/new_game/new_game.hpp"
#include "app/session/story_place.hpp"
#include "engine/config.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* Story =
    "#NODE prologue | 开始 | NEXT second\n"
    "@BG 小屋\n"
    "第一句。\n"
    "第二句。\n"
    "@BG 河边\n"
    "第三句。\n"
    "第四句。\n"
    "#NODE second\n"
    "第二节点的第一句。\n"
    "第二节点的第二句。\n";

class StoryWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tovalen_watch_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    std::string error;
    ASSERT_TRUE(WriteNewGame(dir, {}, &error)) << error;
    script = dir / "resources" / "Tovalen_AllRoutes.txt";
    Write(script, Story);
    options.gameDir = dir.string();
    options.adsMode = "none";
    for (const char* off : {"forcePrivacyConsentRequired", "requirePrivacyConsent", "playIntroOnLaunch",
                            "askNameBeforeNewGame"}) {
      options.storySettings.emplace_back(off, false);
    }
    session.engine.log.echoToStderr = false;
    ASSERT_TRUE(session.Load(options, &error)) << error;
    Step();
  }
  void TearDown() override { fs::remove_all(dir); }

  // A write the watcher sees even within the file system's time resolution
  void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(++writes));
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      session.loop.Frame();
      if (watcher) watcher->AfterTick(session.engine.clock.realTimeSinceStartup());
    }
  }
  // The shown text once typing is done
  std::string Shown() {
    for (int i = 0; i < 600 && story().isTyping; ++i) Step();
    return story().bodyText ? story().bodyText->text : "";
  }
  TovalenRovuvuDE& story() { return *session.story; }
  std::string Node() { return story().currentNode ? story().currentNode->nodeId : "(none)"; }

  fs::path dir, script;
  GameOptions options;
  GameSession session;
  std::unique_ptr<StoryWatcher> watcher;
  int writes = 0;
};

TEST_F(StoryWatch, StartsAtANodeAndLineWithTheStageItsEarlierLinesSetUp) {
  StoryPlace shown = ShowStoryAt(story(), {"prologue", 3});
  EXPECT_EQ(shown.nodeId, "prologue");
  EXPECT_EQ(shown.line, 3);
  EXPECT_FALSE(story().inMenu);
  EXPECT_TRUE(story().gameRoot->activeSelf());
  EXPECT_EQ(story().currentBgId, "河边");  // set by the line before
  EXPECT_EQ(Shown(), "第四句。");
  // Past the end: the last line; an unknown node: the start node's first line
  EXPECT_EQ(ShowStoryAt(story(), {"second", 40}).line, 1);
  shown = ShowStoryAt(story(), {"nowhere", 2});
  EXPECT_EQ(shown.nodeId, "prologue");
  EXPECT_EQ(shown.line, 0);
  EXPECT_EQ(Shown(), "第一句。");
}

TEST_F(StoryWatch, ARewrittenScriptShowsTheSameNodeAndLineAgain) {
  ShowStoryAt(story(), {"prologue", 2});
  story().variables = {{"信任", std::int64_t{3}}};
  watcher = std::make_unique<StoryWatcher>(session.engine, session, options);
  EXPECT_EQ(fs::path(watcher->scriptFile()), script);
  EXPECT_FALSE(watcher->CheckNow());

  // The line's text changes: the same line shows it
  Write(script, std::string(Story).replace(std::string(Story).find("第三句"), 9, "改过的第三句"));
  ASSERT_TRUE(watcher->CheckNow());
  EXPECT_EQ(Node(), "prologue");
  EXPECT_EQ(story().currentLineIndex, 2);
  EXPECT_EQ(Shown(), "改过的第三句。");
  EXPECT_EQ(story().currentBgId, "河边");
  EXPECT_TRUE(session.engine.log.Contains("watch: story reloaded from"));
  EXPECT_TRUE(session.engine.log.Contains("node \"prologue\", line 3"));
  // The same playthrough goes on
  EXPECT_EQ(story().variables, (StoryVariables{{"信任", std::int64_t{3}}}));

  // The node loses its later lines: the nearest line that still exists
  Write(script, "#NODE prologue | 开始 | NEXT second\n只剩一句。\n另一句。\n#NODE second\n第二节点。\n");
  ASSERT_TRUE(watcher->CheckNow());
  EXPECT_EQ(story().currentLineIndex, 1);
  EXPECT_EQ(Shown(), "另一句。");

  // The node is gone: the start node; problems are printed and the game plays on
  ShowStoryAt(story(), {"second", 0});
  ::testing::internal::CaptureStderr();
  Write(script, "#NODE prologue\n@SHAKE 3\n新的开始。\n");
  ASSERT_TRUE(watcher->CheckNow());
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("unknown command \"@SHAKE\""), std::string::npos) << err;
  EXPECT_EQ(Node(), "prologue");
  EXPECT_EQ(story().currentLineIndex, 0);
  EXPECT_EQ(Shown(), "新的开始。");
}

TEST_F(StoryWatch, AChangedSceneReloadsAndReturnsToTheSamePlace) {
  ShowStoryAt(story(), {"second", 1});
  const StoryVariables playthrough{{"信任", std::int64_t{3}}, {"persist_lent", true}};
  story().variables = playthrough;
  story().playerName = "小林";
  watcher = std::make_unique<StoryWatcher>(session.engine, session, options);
  const fs::path scene = dir / "scene" / "default.scene.json";
  std::ifstream in(scene);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();

  // A broken scene is refused and the game plays on
  ::testing::internal::CaptureStderr();
  Write(scene, text.substr(0, text.size() / 2));
  EXPECT_FALSE(watcher->CheckNow());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("the scene was not reloaded"), std::string::npos);
  EXPECT_EQ(Node(), "second");

  std::string changed = text;
  changed.replace(changed.find("\"MenuTitleText\""), 15, "\"MenuTitleText2\"");
  Write(scene, changed);
  ASSERT_TRUE(watcher->CheckNow());
  Step(3);
  EXPECT_EQ(Node(), "second");
  EXPECT_EQ(story().currentLineIndex, 1);
  EXPECT_EQ(Shown(), "第二节点的第二句。");
  // ...in the same playthrough, though the story component is a new one
  EXPECT_EQ(story().variables, playthrough);
  EXPECT_EQ(story().playerName, "小林");
  EXPECT_NE(session.engine.FindActiveElement("GameRoot"), nullptr);
  EXPECT_TRUE(session.engine.log.Contains("watch: scene reloaded"));
  int titles = 0;
  for (tv::Element* e : session.engine.allElements()) titles += e->name() == "MenuTitleText2";
  EXPECT_EQ(titles, 1);
}

}  // namespace
}  // namespace tovalen::app
