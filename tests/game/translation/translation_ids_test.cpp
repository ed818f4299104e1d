/*
 * Fixes the form of the ids that tie a translation to its text, for script lines, choices,
 * character names and scene texts. Script cases parse a short script and compare ids made of the
 * node, a hash of the text and a repeat count, so edits elsewhere leave an id alone. Expected ids
 * are built with TextHash, whose own output is held to known values separately. ParseTextId is
 * checked as the way back from an id to its kind and node.
 */
#include "game/translation/translation_ids.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/story/script_parser.hpp"

namespace tovalen {
namespace {

// Find's result is dereferenced unchecked, so the script has to define the node asked for.
NodeTextIds IdsOf(std::string_view script, const std::string& node = "a") {
  NodeMap nodes;
  ParseScript(script, nodes);
  return NodeTextIdsOf(*nodes.Find(node));
}

TEST(TranslationIds, HashIsFnv1a32InLowercaseHex) {
  // An empty text mixes in no byte and gives the FNV offset basis itself; "a" gives (0x811c9dc5 ^
  // 0x61) * 0x01000193, cut to 32 bits.
  EXPECT_EQ(TextHash(""), "811c9dc5");
  EXPECT_EQ(TextHash("a"), "e40c292c");
  EXPECT_EQ(TextHash("你好").size(), 8u);
}

TEST(TranslationIds, LineIdsSurviveUnrelatedEdits) {
  const std::string before =
      "#NODE a\n林：你好\n……\n旁白：雨停了\n……\n@CHOICE "
      "走 -> b\n@CHOICE 留 -> c\n选吧\n";
  NodeTextIds ids = IdsOf(before);
  ASSERT_EQ(ids.lines.size(), 5u);
  EXPECT_EQ(ids.lines[0], "a:" + TextHash("你好"));
  EXPECT_EQ(ids.lines[1], "a:" + TextHash("……"));
  // Equal texts in a node would share an id, so repeats are numbered from 2 and the first stays
  // bare, as at index 1.
  EXPECT_EQ(ids.lines[3],
            "a:" + TextHash("……") + ":2");  // the second line of that text
  // Choices are filed under the index of the line that follows them in the script, here 4.
  EXPECT_EQ(ids.choices[4], (std::vector<std::string>{"a:choice:" + TextHash("走"), "a:choice:" + TextHash("留")}));

  // A line inserted before, another edited, the speaker changed: the others
  // keep theirs
  NodeTextIds edited = IdsOf(
      "#NODE a\n新的一行\n林：你好\n……\n旁白：雨还在下\n小林：……\n@CHOICE 走 "
      "-> d\n@CHOICE 留 -> c\n选吧\n");
  EXPECT_EQ(edited.lines[1], ids.lines[0]);
  EXPECT_EQ(edited.lines[2], ids.lines[1]);
  EXPECT_NE(edited.lines[3], ids.lines[2]);
  // Only equal texts are counted: this line moved from index 3 to 4 and changed speaker, yet is
  // still the second …… and keeps ":2".
  EXPECT_EQ(edited.lines[4], ids.lines[3]);
  EXPECT_EQ(edited.choices[5],
            ids.choices[4]);  // a new target keeps the choice's id

  // The same text in another node is another id
  EXPECT_EQ(IdsOf("#NODE b\n林：你好\n", "b").lines[0], "b:" + TextHash("你好"));
}

TEST(TranslationIds, ParseTextIdReadsEveryKindBack) {
  // No kind means the id has to be refused; node stays empty for names and scene texts. A hash
  // after "character:" makes a line id, not a name, and a node may itself hold a colon, as in a:b.
  struct Case {
    std::string id;
    std::optional<TextKind> kind;
    std::string node;
  } cases[] = {
      {"ch01:" + TextHash("x"), TextKind::Line, "ch01"},
      {"ch01:" + TextHash("x") + ":3", TextKind::Line, "ch01"},
      {"a:b:" + TextHash("x"), TextKind::Line, "a:b"},
      {"ch01:choice:" + TextHash("x") + ":2", TextKind::Choice, "ch01"},
      {"character:" + TextHash("x"), TextKind::Line, "character"},  // a node named "character"
      {":" + TextHash("x"), TextKind::Line, ""},                    // the node with an empty id
      {"character:zhixia", TextKind::Name, ""},
      {"scene:Button_Start/Text", TextKind::Scene, ""},
      {"12345678:12345678", TextKind::Line, "12345678"},
      {"ch01:" + TextHash("x") + ":1", std::nullopt, ""},  // no ":1" is ever written
      {"character:", std::nullopt, ""},
      {"whatever", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::optional<TextIdParts> parts = ParseTextId(c.id);
    // Ends the whole test on a mismatch, because *c.kind below may be read only when both sides
    // hold a value.
    ASSERT_EQ(parts.has_value(), c.kind.has_value());
    if (!parts) continue;
    EXPECT_EQ(parts->kind, *c.kind);
    EXPECT_EQ(parts->node, c.node);
  }
}

class SceneTextsTest : public ::testing::Test {
 protected:
  tv::Element* Add(const std::string& name, tv::Element* parent, const char* text = nullptr) {
    tv::Element* e = engine.CreateElement(name, parent, scene);
    if (text) e->AddComponent<tv::Text>()->text = text;
    return e;
  }
  tv::Engine engine;
  tv::Scene* scene = engine.CreateScene("Main");
};

TEST_F(SceneTextsTest, PathsStartAtTheNearestUniqueNameAndSkipWhatIsNoText) {
  tv::Element* canvas = Add("Canvas", nullptr);
  tv::Element* start = Add("Button_Start", canvas);
  Add("Text", start, "开始游戏");
  tv::Element* load = Add("Button_Load", canvas);
  Add("Text", load, "读取进度");
  tv::Element* row = Add("Row", canvas);
  Add("Label", row, "音乐");
  Add("Label", row, "音量");  // the second "Label" among its siblings: by index
  // A second Row makes that name ambiguous, so the labels under the first one get paths that start
  // from Canvas.
  tv::Element* row2 = Add("Row", canvas);
  Add("Label", row2, "－");      // no letter: not translated
  Add("Title", canvas, "岸灯");  // a unique name: the path is the name
  Add("Empty", canvas, "");
  tv::Element* privacy = Add("Privacy", canvas);
  Add("Body", privacy, "隐私政策");

  std::vector<std::string> ids;
  // The subtree under privacy is left out, so its Body text is missing from the expected list.
  for (const SceneText& t : SceneTextsOf(*scene, privacy)) ids.push_back(t.id + "=" + t.source);
  EXPECT_EQ(ids,
            (std::vector<std::string>{"scene:Button_Start/Text=开始游戏", "scene:Button_Load/Text=读取进度",
                                      "scene:Canvas/Row/Label=音乐", "scene:Canvas/Row/#1=音量", "scene:Title=岸灯"}));
}

TEST(TranslatableTexts, CollectsLinesChoicesAndNamesWithTheirScriptLines) {
  const std::string script =
      "@CHAR zhixia 林知夏\n"  // 1
      "#NODE a | 开始\n"       // 2
      "林：你好\n"             // 3
      "\n"                     // 4
      "@CHOICE 走 -> b\n"      // 5
      "zhixia：选吧\n"         // 6
      "【玩家名】：嗯\n"       // 7
      "林：\n";                // 8: no text, nothing to translate
  std::vector<CharacterEntry> sceneCharacters{{"yuan", "袁", "", ""}};
  // The last argument is the player's placeholder: its line is collected, but it yields no name
  // entry.
  std::vector<TranslatableText> texts =
      CollectTranslatableTexts({script, "story.txt", &sceneCharacters, nullptr, nullptr, "【玩家名】"});
  std::vector<std::string> got;
  for (const TranslatableText& t : texts) {
    got.push_back(std::string(TextKindName(t.kind)) + " " + t.id + " " + t.source + " @" + t.where + " #" + t.comment +
                  " " + t.node + "/" + std::to_string(t.position));
  }
  EXPECT_EQ(got, (std::vector<std::string>{
                     "line a:" + TextHash("你好") + " 你好 @story.txt:3 #林 a/0",
                     "line a:" + TextHash("选吧") + " 选吧 @story.txt:6 #zhixia a/1",
                     "choice a:choice:" + TextHash("走") + " 走 @story.txt:5 #choice -> b a/0",
                     "line a:" + TextHash("嗯") + " 嗯 @story.txt:7 #【玩家名】 a/2",
                     "name character:yuan 袁 @the scene's characterEntries "
                     "#character name /0",
                     "name character:zhixia 林知夏 @story.txt:1 #character name /0",
                     "name character:林 林 @story.txt:3 #character name /0",
                 }));
}

}  // namespace
}  // namespace tovalen
