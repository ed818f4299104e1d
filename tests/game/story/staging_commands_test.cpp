#include <gtest/gtest.h>

#include "game/story/script_parser.hpp"
#include "support/story_fixture.hpp"

namespace tovalen {
namespace {

// How the staging commands read: a table of lines and what the pending line took
TEST(StagingCommands, TransitionsAndPortraitCommandsRead) {
  using K = StageTransition::Kind;
  struct Case {
    const char* line;
    std::string background;
    K kind;
    float seconds;
    std::uint32_t color;
  };
  const Case cases[] = {
      {"@BG 河边 with fade 0.5", "河边", K::Fade, 0.5f, 0x000000FF},
      {"@BG 河边 with fade", "河边", K::Fade, 1.0f, 0x000000FF},
      {"@BG 河边 WITH Dissolve 0.3", "河边", K::Dissolve, 0.3f, 0x000000FF},
      {"@BG 河边 with fade 2 #ffffff", "河边", K::Fade, 2.0f, 0xFFFFFFFF},
      {"@BG 河边 with cut", "河边", K::Cut, 0, 0x000000FF},
      // Not a transition: the whole argument stays the id
      {"@BG room with a view", "room with a view", K::Default, 0, 0x000000FF},
      {"@BG 河边 with cut 2", "河边 with cut 2", K::Default, 0, 0x000000FF},
      {"@BG 河边 with fade -1", "河边 with fade -1", K::Default, 0, 0x000000FF},
      {"@BG withered", "withered", K::Default, 0, 0x000000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    VNNode node;
    VNLine pending;
    bool has = false;
    EXPECT_EQ(ParseCommand(c.line, node, pending, has), CommandKeyword::Bg);
    EXPECT_EQ(pending.backgroundId, c.background);
    EXPECT_EQ(pending.backgroundTransition.kind, c.kind);
    EXPECT_FLOAT_EQ(pending.backgroundTransition.seconds, c.seconds);
    EXPECT_EQ(pending.backgroundTransition.color, c.color);
  }

  VNNode node;
  VNLine pending;
  bool has = false;
  ParseCommand("@SHOW s green_smile at left with dissolve 0.3", node, pending, has);
  ParseCommand("@SHOW s right", node, pending, has);
  ParseCommand("@HIDE s with fade", node, pending, has);
  EXPECT_EQ(ParseCommand("@SHOW", node, pending, has), CommandKeyword::CommandMalformed);
  ASSERT_EQ(pending.portraits.size(), 3u);
  EXPECT_EQ(pending.portraits[0].expression, "green_smile");
  EXPECT_EQ(pending.portraits[0].position, "left");
  EXPECT_EQ(pending.portraits[0].transition.kind, K::Dissolve);
  // One word after the id is an expression, even when it names a slot
  EXPECT_EQ(pending.portraits[1].expression, "right");
  EXPECT_TRUE(pending.portraits[2].hide);
  EXPECT_TRUE(has);
}

TEST(StagingCommands, CharactersBeforeTheFirstHeaderOpenNoNode) {
  NodeMap nodes;
  ScriptDefinitions defs;
  ParseScript("@CHAR s 希尔薇 小姐 color=#c8ffc8 portrait=sylvie\n@CHAR\n#NODE start\ns：你好\n@CHAR m 我", nodes,
              nullptr, &defs);
  EXPECT_EQ(nodes.size(), 1u);
  EXPECT_TRUE(nodes.Contains("start"));
  ASSERT_EQ(defs.characters.size(), 2u);
  EXPECT_EQ(defs.characters[0], (CharacterEntry{"s", "希尔薇 小姐", "#c8ffc8", "sylvie", 1}));
  EXPECT_EQ(defs.characters[1], (CharacterEntry{"m", "我", "", "", 5}));
}

// Block edges: where a failing @IF and an @ELSE send playback, and an unclosed block
// (an @IF without an arrow that never meets @END) doing nothing, as before blocks existed
TEST(StagingCommands, BlockEdgesPointPastTheirLinesAndUnclosedBlocksDoNothing) {
  NodeMap nodes;
  ParseScript("#NODE a\n@IF x\n一\n@ELSE\n二\n@END\n三\n#NODE b\n@IF y\n四\n@ELSE\n五", nodes);
  const VNNode& a = *nodes.Find("a");
  ASSERT_EQ(a.commands.size(), 2u);
  EXPECT_EQ(a.commands[0].kind, VNNodeCommand::Kind::Block);
  EXPECT_EQ(std::pair(a.commands[0].blockLine, a.commands[0].blockCommand), std::pair(1u, 2u));
  EXPECT_EQ(a.commands[1].kind, VNNodeCommand::Kind::Else);
  EXPECT_EQ(std::pair(a.commands[1].blockLine, a.commands[1].blockCommand), std::pair(2u, 2u));
  const VNNode& b = *nodes.Find("b");
  ASSERT_EQ(b.commands.size(), 2u);
  EXPECT_EQ(std::pair(b.commands[0].blockLine, b.commands[0].blockCommand), std::pair(0u, 1u));
  EXPECT_EQ(std::pair(b.commands[1].blockLine, b.commands[1].blockCommand), std::pair(1u, 2u));
}

// Changes moved before an @IF that never meets its @END go back to the line that takes
// them, merged as the commands were written (the line's own of a kind win); past the
// node's last line they are dropped, as waiting commands were before blocks existed
TEST(StagingCommands, AnUnclosedBlockGivesItsMovedChangesBackToTheLine) {
  NodeMap nodes;
  ParseScript("#NODE a\n@BGM m\n@BG a\n@IF x\n@BG b\n一\n@SFX s\n@IF y\n#NODE b\n@IF z\n@END\n二", nodes);
  const VNNode& a = *nodes.Find("a");
  const VNLine first = a.lines[0];
  EXPECT_EQ(first.bgmId, "m");
  EXPECT_EQ(first.backgroundId, "b");
  for (const VNNodeCommand& c : a.commands) EXPECT_TRUE(c.stage.empty());
  // A closed block keeps them where it stands
  const VNNode& b = *nodes.Find("b");
  EXPECT_TRUE(b.lines.StageOf(0) == nullptr);
}

class StagingPlayback : public StoryFixture {};

TEST_F(StagingPlayback, UnclosedBlocksPlayEveryLineAndDeepBlocksAreBounded) {
  std::string deep = "#NODE a\n";
  for (std::size_t i = 0; i < MaxIfBlockDepth + 4; ++i) deep += "@IF never\n";
  deep += "深\n";
  for (std::size_t i = 0; i < MaxIfBlockDepth + 4; ++i) deep += "@END\n";
  deep += "#NODE b\n@IF never\n一\n@ELSE\n二";
  AddStory(deep, [](TovalenRovuvuDE& s) { s.useTypewriter = false; });
  StartGame("a");
  // The blocks within the bound skip the line
  EXPECT_EQ(story->currentNode->nodeId, "a");
  EXPECT_EQ(story->currentLineIndex, 1);
  StartGame("b");
  EXPECT_EQ(bodyText->text, "一");
  story->Next();
  EXPECT_EQ(bodyText->text, "二");
}

TEST_F(StagingPlayback, CallsNestToTheirBoundAndAReturnWithoutACallIsIgnored) {
  AddStory("#NODE a\n@RETURN\n开始\n@CALL loop\n回来\n#NODE loop\n@CALL loop\n里", [](TovalenRovuvuDE& s) {
    s.useTypewriter = false;
  });
  StartGame("a");
  EXPECT_EQ(bodyText->text, "开始");
  story->Next();
  EXPECT_EQ(story->callStack.size(), TovalenRovuvuDE::MaxCallDepth);
  EXPECT_EQ(bodyText->text, "里");
  EXPECT_TRUE(engine.log.Contains("past 64 open calls is ignored"));
  // Each end of the called node returns to the one that called it
  for (std::size_t i = 0; i < TovalenRovuvuDE::MaxCallDepth - 1; ++i) story->Next();
  EXPECT_EQ(story->callStack.size(), 1u);
  story->Next();
  EXPECT_EQ(bodyText->text, "回来");
}

TEST_F(StagingPlayback, PortraitsStayAcrossNodesOnlyWhenTheSceneSaysSo) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    story = nullptr;
    auto* left = engine.CreateElement("Portrait_Left", gameRoot)->AddComponent<tv::Image>();
    AddStory("#NODE a | | NEXT b\n@SHOW zx at left\n一\n#NODE b\n二", [&](TovalenRovuvuDE& s) {
      s.useTypewriter = false;
      s.keepPortraitsAcrossNodes = keep;
      s.leftPortrait = left;
      s.portraitEntries = {PortraitEntry{"zx", "", tv::Sprite::Whole(tv::Texture::Solid(1, 1, tv::Color::Black())), ""}};
    });
    StartGame("a");
    EXPECT_TRUE(left->element()->activeSelf());
    story->Next();
    EXPECT_EQ(left->element()->activeSelf(), keep);
    storyElement->SetActive(false);
  }
}

}  // namespace
}  // namespace tovalen
