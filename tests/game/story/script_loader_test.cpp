/*
 * Checks where the story script is read from, in which order, and what happens when no source
 * yields one. A script asset comes first, then the file under the resources root, then the one
 * under the data root, and last a built-in one-line story that is played with a warning. The
 * fixture builds both roots in a temporary folder of its own, and the tests place files there
 * before adding the story, because loading happens as the story awakes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "support/story_fixture.hpp"

namespace tovalen {
namespace {

namespace fs = std::filesystem;

// Must match the text of the built-in story exactly, as the tests recognise the fallback by it.
constexpr const char* FallbackText = "没有读取到剧情 TXT。请把 Tovalen_AllRoutes.txt 拖到 Script Asset。";

class ScriptLoading : public StoryFixture {
 protected:
  ScriptLoading() {
    // The seed and the test's name go into the folder name, so tests of this fixture do not share
    // files.
    dataRoot = fs::temp_directory_path() /
               ("story_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before its destructor may have left behind.
    fs::remove_all(dataRoot);
    fs::create_directories(dataRoot);
    resources.SetDataRoot(dataRoot);
    resourcesRoot = dataRoot / "Resources";
    fs::create_directories(resourcesRoot);
    resources.SetResourcesRoot(resourcesRoot);
  }
  ~ScriptLoading() override { fs::remove_all(dataRoot); }

  void WriteDataFile(const std::string& name, const std::string& text) {
    // Binary mode keeps the bytes as given; text mode would turn line feeds into CR LF on Windows.
    std::ofstream(dataRoot / name, std::ios::binary) << text;
  }
  // Adds the story without a script asset, or with one holding `asset`
  void AddStoryWith(const std::optional<std::string>& asset) {
    // The setup callback runs before the story awakes, so the asset chosen here is the one it
    // loads. An asset with empty text and no asset at all are different cases.
    AddStory("", [&](TovalenRovuvuDE& s) {
      if (asset) {
        s.scriptAsset->text = *asset;
      } else {
        s.scriptAsset = nullptr;
      }
    });
  }
  std::string FirstText() const {
    // A table without nodes and a first node without lines both give an empty string, so neither
    // is read past its end.
    const VNNode* first = story->nodes.empty() ? nullptr : &story->nodes.First()->value();
    return first && !first->lines.empty() ? first->lines[0].text : "";
  }

  fs::path dataRoot;
  fs::path resourcesRoot;
};

TEST_F(ScriptLoading, SourcesInOrder) {
  struct Case {
    const char* name;
    std::optional<std::string> asset;
    std::optional<std::string> resource;
    std::optional<std::string> dataFile;
    const char* expectedFirstText;
  };
  // Empty sources are treated differently: an asset that is set but empty ends the search and
  // gives the fallback, while an empty resource file lets the search go on to the data file.
  const Case cases[] = {
      {"asset wins", "#NODE a\n资源A", "#NODE r\n资源R", "#NODE f\n文件F", "资源A"},
      {"empty asset is the only source", "", "#NODE r\n资源R", "#NODE f\n文件F", FallbackText},
      {"resource without asset", std::nullopt, "#NODE r\n资源R", "#NODE f\n文件F", "资源R"},
      {"empty resource falls to the data file", std::nullopt, "", "#NODE f\n文件F", "文件F"},
      {"no resource, data file", std::nullopt, std::nullopt, "#NODE f\n文件F", "文件F"},
      {"nothing anywhere", std::nullopt, std::nullopt, std::nullopt, FallbackText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (story) storyElement->SetActive(false);
    // Files of the previous round would otherwise answer for a source this case means to be
    // absent.
    fs::remove(dataRoot / "Tovalen_AllRoutes.txt");
    fs::remove(resourcesRoot / "Tovalen_AllRoutes.txt");
    if (c.resource) std::ofstream(resourcesRoot / "Tovalen_AllRoutes.txt", std::ios::binary) << *c.resource;
    if (c.dataFile) WriteDataFile("Tovalen_AllRoutes.txt", *c.dataFile);
    AddStoryWith(c.asset);
    // The fallback counts as loaded too, since it has a node to play.
    EXPECT_TRUE(story->isLoaded);
    EXPECT_EQ(FirstText(), c.expectedFirstText);
  }
}

TEST_F(ScriptLoading, DataFileNameComesFromTheSetting) {
  WriteDataFile("other.txt", "#NODE o\n别处");
  AddStory("", [](TovalenRovuvuDE& s) {
    s.scriptAsset = nullptr;
    s.streamingAssetsFileName = "other.txt";
  });
  EXPECT_EQ(FirstText(), "别处");
}

TEST_F(ScriptLoading, UnreadableDataFileCountsAsAbsent) {
  // A folder passes a plain check for existence, so the failure has to be noticed when it is read.
  fs::create_directories(dataRoot / "Tovalen_AllRoutes.txt");  // exists, cannot be read as a file
  AddStoryWith(std::nullopt);
  EXPECT_EQ(FirstText(), FallbackText);
  EXPECT_TRUE(story->isLoaded);
}

// The fallback story is an error the author sees in the log, naming what is wrong
TEST_F(ScriptLoading, NoReadableScriptIsAWarningThatSaysWhy) {
  // Lies beside the data root rather than in it, so the destructor does not reach it and the test
  // removes it itself.
  const fs::path outside = dataRoot.parent_path() / (dataRoot.filename().string() + "_outside.txt");
  std::ofstream(outside, std::ios::binary) << "#NODE x\n外面";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string reason;
  };
  // Each case makes one obstacle and names the path the warning must give. The link sits under the
  // resources root, the folder and the empty file under the data root.
  const Case cases[] = {
      {"nothing anywhere", [] {},
       "neither " + (resourcesRoot / "Tovalen_AllRoutes.txt").string() + " nor " +
           (dataRoot / "Tovalen_AllRoutes.txt").string() + " exists"},
      {"a folder in the file's place", [&] { fs::create_directories(dataRoot / "Tovalen_AllRoutes.txt"); },
       (dataRoot / "Tovalen_AllRoutes.txt").string() + " leads outside the game folder or is no regular file"},
      {"a link out of the game folder", [&] { fs::create_symlink(outside, resourcesRoot / "Tovalen_AllRoutes.txt"); },
       (resourcesRoot / "Tovalen_AllRoutes.txt").string() + " leads outside the game folder or is no regular file"},
      {"an empty file", [&] { WriteDataFile("Tovalen_AllRoutes.txt", ""); },
       (dataRoot / "Tovalen_AllRoutes.txt").string() + " is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (story) storyElement->SetActive(false);
    // One case leaves a folder here, hence remove_all. For the link below, remove deletes the link
    // itself and not the file it points to.
    fs::remove_all(dataRoot / "Tovalen_AllRoutes.txt");
    fs::remove(resourcesRoot / "Tovalen_AllRoutes.txt");
    c.make();
    // Emptied just before loading, so a warning from an earlier round cannot satisfy the check.
    engine.log.Clear();
    AddStoryWith(std::nullopt);
    EXPECT_EQ(FirstText(), FallbackText);
    EXPECT_TRUE(story->playingFallbackStory);
    EXPECT_TRUE(engine.log.Contains("story: no story script (" + c.reason +
                                    "); the one-line fallback story plays and nothing is saved"))
        << (engine.log.entries().empty() ? "" : engine.log.entries()[0].text);
  }
  fs::remove(outside);

  // A script that reads gives no warning, and a reload that finds one ends the fallback
  WriteDataFile("Tovalen_AllRoutes.txt", "#NODE f\n文件F");
  // Reloads the story of the last round, which is still in its fallback, to show that the flag is
  // cleared again.
  story->LoadScript();
  EXPECT_FALSE(story->playingFallbackStory);
  engine.log.Clear();
  storyElement->SetActive(false);
  AddStoryWith(std::nullopt);
  for (const tv::LogEntry& e : engine.log.entries()) EXPECT_NE(e.level, tv::LogLevel::Warning) << e.text;
}

TEST_F(ScriptLoading, FallbackStoryIsOneNarratedPrologueLine) {
  // An empty asset is the shortest way to the fallback, as no other source is tried after it.
  AddStoryWith("");
  ASSERT_EQ(story->nodes.size(), 1u);
  const VNNode* node = story->nodes.Find("prologue");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->title, "测试");
  EXPECT_EQ(node->nextNodeId, "");
  ASSERT_EQ(node->lines.size(), 1u);
  EXPECT_EQ(node->lines[0].speakerName, "旁白");
  EXPECT_EQ(node->lines[0].speakerId, "");
  EXPECT_TRUE(engine.log.Contains("剧情读取完成：节点 1 个。立绘 0 项。存档位 50 个。"));
}

TEST_F(ScriptLoading, LogLineReportsNodesPortraitsAndSlots) {
  // A script without nodes is not replaced by the fallback: nothing counts as loaded, yet the
  // summary is still the last entry and reports 0 nodes.
  AddStory("// nothing but a comment", [](TovalenRovuvuDE& s) {
    // Blank entries are enough, as the summary gives the size of the list.
    s.portraitEntries.resize(3);
    s.saveSlotCount = 12;
  });
  EXPECT_FALSE(story->isLoaded);
  ASSERT_FALSE(engine.log.entries().empty());
  const tv::LogEntry& last = engine.log.entries().back();
  EXPECT_EQ(last.level, tv::LogLevel::Info);
  EXPECT_EQ(last.text, "剧情读取完成：节点 0 个。立绘 3 项。存档位 12 个。");
}

TEST_F(ScriptLoading, ReloadReplacesTheStoryCompletely) {
  AddStory("#NODE a\n一\n#NODE b\n二");
  story->scriptAsset->text = "#NODE c\n三";
  story->LoadScript();
  ASSERT_EQ(story->nodes.size(), 1u);
  EXPECT_NE(story->nodes.Find("c"), nullptr);
  story->scriptAsset->text = "#NODE a\n一\n#NODE b\n二";
  story->LoadScript();
  // The second load of the same text must not add to the first: the table still holds two nodes,
  // with a in front.
  story->LoadScript();
  EXPECT_EQ(story->nodes.size(), 2u);
  EXPECT_EQ(story->nodes.First()->key, "a");
}

TEST_F(ScriptLoading, NotLoadedOnAwakeWhenSwitchedOff) {
  // The setting stops the load that adding a story otherwise brings, so the table stays empty even
  // though the asset holds a valid script.
  AddStory("#NODE a\n一", [](TovalenRovuvuDE& s) { s.loadScriptOnAwake = false; });
  EXPECT_FALSE(story->isLoaded);
  EXPECT_TRUE(story->nodes.empty());
}

}  // namespace
}  // namespace tovalen
