/*
 * Feeds small scripts to the story parser's JSON dump and compares the result field by field. One
 * helper captures the dump in a string and parses it again, so output that is not valid JSON fails
 * too. The command is then run on a real file for its exit status and its two streams.
 */
#include "app/author/parse_dump.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands.hpp"

namespace tovalen::app {
namespace {

namespace fs = std::filesystem;

nlohmann::ordered_json ParsedStoryJson(std::string_view script) {
  std::ostringstream out;
  WriteParsedStory(script, out);
  // ordered_json keeps keys as written, and comparing two of them is sensitive to that order.
  return nlohmann::ordered_json::parse(out.str());
}

TEST(ParseDump, NodesInIterationOrderWithEveryField) {
  auto j = ParsedStoryJson(
      "开场\n#NODE a | 甲 | NEXT b\n@BG 雨夜\n@BGM night\n@AMB rain\n@SFX door\n@CLEAR\n"
      "林[lin,Left,smile]：你好\n#NODE b\n@CHOICE 走 -> a\n@CHOICE 留 -> b\n请选择。\n#NODE a | 又是甲\n再见");
  // The later "a" keeps the first one's place
  EXPECT_EQ(j["nodeIds"], nlohmann::ordered_json({"prologue", "a", "b"}));
  const auto& nodes = j["nodes"];
  EXPECT_EQ(nodes[0]["title"], "自动节点");
  EXPECT_EQ(nodes[0]["line"], 0);  // opened by the parser, not by a header
  EXPECT_EQ(nodes[0]["lines"][0]["line"], 1);
  EXPECT_EQ(nodes[1]["title"], "又是甲");
  // The second header has no NEXT, and the b of the first does not carry over: the node is
  // replaced, not merged.
  EXPECT_EQ(nodes[1]["nextNodeId"], "");
  EXPECT_EQ(nodes[1]["line"], 13);
  EXPECT_EQ(nodes[1]["lines"][0]["text"], "再见");
  EXPECT_EQ(nodes[2]["lines"][0]["choices"],
            nlohmann::ordered_json::parse(R"([{"text":"走","targetNodeId":"a"},{"text":"留","targetNodeId":"b"}])"));

  // The full line needs a script of its own, since the repeated "a" above discards the first one's
  // lines.
  auto lone = ParsedStoryJson("#NODE a | t | NEXT b\n@BG 雨夜\n@BGM night\n@AMB rain\n@SFX door\n@CLEAR\n"
                                            "林[lin,Left,smile]：你好");
  EXPECT_EQ(lone["nodes"][0]["nextNodeId"], "b");
  EXPECT_EQ(lone["nodes"][0]["lines"][0], nlohmann::ordered_json::parse(R"({
    "line": 7, "clearCharacters": true, "backgroundId": "雨夜", "bgmId": "night", "ambId": "rain",
    "sfxId": "door", "voiceId": "", "speakerName": "林", "speakerId": "lin", "position": "Left", "expression": "smile",
    "text": "你好", "choices": []})"));
}

TEST(ParseDump, CommandPrintsJsonOrFailsWithExit2) {
  fs::path file = fs::temp_directory_path() / ("tovalen_parse_dump_" + std::to_string(::getpid()) + ".txt");
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the command reads it.
  std::ofstream(file) << "#NODE a\n你好\n";
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ParseCommand({file.string()}), 0);
  auto j = nlohmann::json::parse(::testing::internal::GetCapturedStdout());
  EXPECT_EQ(j["nodes"][0]["lines"][0]["text"], "你好");
  fs::remove(file);

  ::testing::internal::CaptureStderr();
  // The file was just removed, so the same path now fails to open.
  EXPECT_EQ(ParseCommand({file.string()}), 2);
  EXPECT_EQ(ParseCommand({}), 2);
  EXPECT_EQ(ParseCommand({"a", "b"}), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace tovalen::app
