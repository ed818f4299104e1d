#include "app/author/story_map.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/author/lint.hpp"
#include "app/commands.hpp"

// Graphviz 2.42 loses blocks of its HTML-label parser and of its Pango plugin's markup
// parse (in GLib), fontconfig part of its configuration: leaks inside those libraries,
// suppressed for LeakSanitizer builds of this test binary
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgvc.so\nleak:libgvplugin_pango.so\nleak:libglib-2.0.so\nleak:libfontconfig.so\n";
}

namespace tovalen::app {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

const char* Story =
    "#NODE prologue | 序 | NEXT chapter_08\n@BG 雨夜街口\n一\n@BG 咖啡馆\n二\n@BG 雨夜街口\n三\n"
    "#NODE chapter_08 | 第二章\n@CHOICE 去 <b> & \"c\" -> b\n@CHOICE 远方 -> far\n选。\n"
    "#NODE b\n结束。\n"
    "#NODE island\n没人来。\n";

TEST(StoryMap, BoxesEdgesAndMarks) {
  std::string dot = StoryMapDot(AnalyzeScript(Story), {{"chapter_08", "ad_01_chapter_08"}});
  // One box per node with id, title, line count and the backgrounds once each, in order
  EXPECT_TRUE(Has(dot, "n0 [label=<")) << dot;
  EXPECT_TRUE(Has(dot, "▶ prologue")) << dot;
  EXPECT_TRUE(Has(dot, "3 lines"));
  EXPECT_TRUE(Has(dot, "· 雨夜街口<BR ALIGN=\"LEFT\"/>· 咖啡馆<BR ALIGN=\"LEFT\"/></FONT>"));
  // Start, NEXT, choices (escaped label), the fallback of a missing target, the end
  EXPECT_TRUE(Has(dot, "start -> n0"));
  EXPECT_TRUE(Has(dot, "n0 -> n1;"));
  EXPECT_TRUE(Has(dot, "n1 -> n2 [color=\"#1f5fa8\", fontcolor=\"#1f5fa8\", label=<去 &lt;b&gt; &amp; &quot;c&quot;>]"));
  EXPECT_TRUE(Has(dot, "n1 -> n0 [color=\"#c62828\""));
  EXPECT_TRUE(Has(dot, "no node far → first node"));
  EXPECT_TRUE(Has(dot, "n2 -> end"));
  // The ad placement node and the unreachable node
  EXPECT_TRUE(Has(dot, "AD ad_01_chapter_08"));
  EXPECT_TRUE(Has(dot, "1 line · unreachable"));
  EXPECT_FALSE(Has(dot, "n3 -> end"));  // an unreachable end is no end of the story
}

// A node that ends with an unconditional @JUMP never ends the story; one whose @IF may
// not hold does. The map draws the ends lint reports as story-end
TEST(StoryMap, EndsAreTheOnesLintReports) {
  const char* script =
      "#NODE prologue | 序 | NEXT nextday\n@SET 信任 = 1\n一\n"
      "#NODE nextday\n@IF 信任 >= 1 -> warm\n@JUMP cold\n"
      "#NODE warm\n@IF 信任 >= 2 -> cold\n暖\n"
      "#NODE cold\n冷\n@JUMP prologue\n";
  const StoryAnalysis a = AnalyzeScript(script);
  std::string dot = StoryMapDot(a, {});
  std::vector<std::string> drawn, reported;
  std::size_t index = 0;
  for (const auto& entry : a.nodes) {  // boxes are named n0, n1, ... in iteration order
    std::string box = "n";  // (appended, not joined to a literal: GCC 12's false -Wrestrict)
    box += std::to_string(index++);
    if (Has(dot, box + " -> end")) drawn.push_back(entry.key);
  }
  for (const LintFinding& f : LintScript(a, "story.txt")) {
    if (f.code == "story-end") reported.push_back(f.message);
  }
  EXPECT_EQ(drawn, std::vector<std::string>{"warm"}) << dot;
  EXPECT_EQ(reported, std::vector<std::string>{"the story ends after node \"warm\""});
}

TEST(StoryMap, DefaultPlacementsMarkTheChapterNodes) {
  std::vector<AdMark> marks = AdMarksOf(nullptr);
  ASSERT_EQ(marks.size(), 9u);
  EXPECT_EQ(marks[1].triggerNodeId, "chapter_08");
  EXPECT_EQ(marks[1].placementId, "ad_01_chapter_08");
}

class MapFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tovalen_story_map_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    script = (dir / "story.txt").string();
    std::ofstream(script) << Story;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Head(const fs::path& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    return s.substr(0, static_cast<std::size_t>(in.gcount()));
  }
  int Map(const Args& args) {
    ::testing::internal::CaptureStderr();
    int status = MapCommand(args);
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  fs::path dir;
  std::string script, err;
};

TEST_F(MapFiles, WritesDotAndRefusesWhatItCannotWrite) {
  EXPECT_EQ(Map({script, "-o", (dir / "m.dot").string()}), 0) << err;
  EXPECT_EQ(Head(dir / "m.dot", 14), "digraph story ");
  EXPECT_EQ(Map({script, "-o", (dir / "m.gif").string()}), 2);
  EXPECT_TRUE(Has(err, "unknown format")) << err;
  EXPECT_EQ(Map({script}), 2);
  EXPECT_EQ(Map({(dir / "none.txt").string(), "-o", (dir / "m.dot").string()}), 2);
  EXPECT_EQ(Map({script, "-o", (dir / "no_dir" / "m.dot").string()}), 2);
}

// With --game, the game's placements are drawn, and none while its advertising is off,
// as lint and the game see it (the story's switch off, even with a controller that is on)
TEST_F(MapFiles, GamePlacementsOnlyWithAdvertisingOn) {
  const char* root = std::getenv("TOVALEN_SOURCE_DIR");
  const fs::path game = dir / "game";
  fs::copy(fs::path(root ? root : ".") / "tests" / "app" / "fixtures" / "lint" / "game", game, fs::copy_options::recursive);
  const std::string out = (dir / "m.dot").string();
  auto dot = [&] {
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  ASSERT_EQ(Map({(game / "story.txt").string(), "--game", game.string(), "-o", out}), 0) << err;
  EXPECT_TRUE(Has(dot(), "AD ad_start")) << dot();

  const fs::path scene = game / "scene" / "default.scene.json";
  nlohmann::json j = nlohmann::json::parse(std::ifstream(scene));
  j["elements"][0]["children"][0]["components"][0]["settings"]["enableTapTapInterstitialAds"] = false;
  std::ofstream(scene) << j.dump();
  ASSERT_EQ(Map({(game / "story.txt").string(), "--game", game.string(), "-o", out}), 0) << err;
  EXPECT_FALSE(Has(dot(), "AD ")) << dot();
}

#if TOVALEN_HAVE_GVC
TEST_F(MapFiles, GraphvizRendersSvgAndPng) {
  EXPECT_EQ(Map({script, "-o", (dir / "m.svg").string()}), 0) << err;
  std::ifstream in(dir / "m.svg");
  std::string svg((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(Has(svg, "<svg")) << svg.substr(0, 200);
  EXPECT_TRUE(Has(svg, "chapter_08"));
  EXPECT_TRUE(Has(svg, "远方"));
  EXPECT_EQ(Map({script, "-o", (dir / "m.png").string()}), 0) << err;
  EXPECT_EQ(Head(dir / "m.png", 8), "\x89PNG\r\n\x1a\n");
}
#endif

}  // namespace
}  // namespace tovalen::app
