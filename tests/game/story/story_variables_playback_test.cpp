// Variables, jumps, conditions and voice lines as playback runs them.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "game/story/script_parser.hpp"
#include "support/story_fixture.hpp"

namespace tovalen {
namespace {

// The node commands and the conditional parts of a parse, one row each
std::string DumpCommands(const NodeMap& nodes) {
  std::string out;
  for (const auto& entry : nodes) {
    const VNNode& n = entry.value();
    for (const VNNodeCommand& c : n.commands) {
      out += entry.key + "@" + std::to_string(c.beforeLine) + ":" + std::to_string(c.scriptLine) + " ";
      switch (c.kind) {
        case VNNodeCommand::Kind::Set:
          // Whatever is neither Assign nor Add prints as "-=", so a new SetOperator would show up
          // here as a subtraction.
          out += "set " + c.set.name + (c.set.op == SetOperator::Assign ? "=" : c.set.op == SetOperator::Add ? "+=" : "-=") +
                 FormatStoryValue(c.set.value);
          break;
        case VNNodeCommand::Kind::Jump: out += "jump " + c.targetNodeId; break;
        case VNNodeCommand::Kind::If:
          // The "!" marks a condition whose text was kept but gave no parsed condition, as in "if
          // [好感度 >=]! b".
          out += "if [" + c.condition.text + "]" + (c.condition.condition ? "" : "!") + " " + c.targetNodeId;
          break;
        case VNNodeCommand::Kind::Block:
          // The pair is where playback goes when the condition fails: line index, then command
          // index. An unclosed block gives "->0/1", simply the next command on the same line.
          out += "block [" + c.condition.text + "] ->" + std::to_string(c.blockLine) + "/" + std::to_string(c.blockCommand);
          break;
        case VNNodeCommand::Kind::Else:
          out += "else ->" + std::to_string(c.blockLine) + "/" + std::to_string(c.blockCommand);
          break;
        case VNNodeCommand::Kind::Stage: out += "stage " + c.stage.backgroundId; break;
        case VNNodeCommand::Kind::Wait: out += "wait " + std::to_string(c.seconds); break;
        case VNNodeCommand::Kind::Window: out += c.show ? "window show" : "window hide"; break;
        case VNNodeCommand::Kind::Call: out += "call " + c.targetNodeId; break;
        case VNNodeCommand::Kind::Return: out += "return"; break;
        case VNNodeCommand::Kind::Ending: out += "ending " + c.targetNodeId; break;
      }
      out += "\n";
    }
    for (std::size_t i = 0; i < n.lines.size(); ++i) {
      const VNLine l = n.lines[i];
      // Lines without a voice or choices add no row. An expected "" therefore says that no
      // command, voice or choice survived the parse.
      if (!l.voiceId.empty()) out += entry.key + "#" + std::to_string(i) + " voice " + l.voiceId + "\n";
      for (const VNChoice& ch : l.choices) {
        out += entry.key + "#" + std::to_string(i) + " choice " + ch.text + "->" + ch.targetNodeId;
        // Three outcomes stay distinct: no condition prints nothing, a parsed one prints its text,
        // and one that failed to parse prints its text with "!".
        if (ch.condition) out += " if [" + ch.condition->text + "]" + (ch.condition->condition ? "" : "!");
        out += "\n";
      }
    }
  }
  return out;
}

TEST(StoryScriptCommands, ParseIntoNodeCommandsAndLineParts) {
  struct Case {
    const char* script;
    const char* parsed;
  };
  // Rows come node by node, commands before line parts. A choice target may contain spaces ("gift
  // shop"). An "if" with nothing after it stays part of the target ("b if"), while "if (x" is
  // split off as a condition that does not parse. Malformed @SET lines leave no row at all.
  const Case cases[] = {
      {"#NODE a\n@SET 好感度 += 2\n一\n@set flag = true\n二\n@SET name = “林”", 
       "a@0:2 set 好感度+=2\na@1:4 set flag=true\na@2:6 set name=林\n"},
      {"#NODE a\n@JUMP b\n#NODE b\n@JUMP\n", "a@0:2 jump b\nb@0:4 jump \n"},
      {"#NODE a\n一\n@IF 好感度 >= 3 and not secret -> good end\n二",
       "a@1:3 if [好感度 >= 3 and not secret] good end\n"},
      {"#NODE a\n@IF 好感度 >= -> b\n", "a@0:2 if [好感度 >=]! b\n"},  // kept, never holds
      // An @IF block never closed does nothing: its move goes to where it stands
      {"#NODE a\n@IF 好感度\n@SET x\n@SET 1 = 2\n一", "a@0:2 block [好感度] ->0/1\n"},
      {"#NODE a\n@VOICE Voice/a01\n@BG x\n林：你好\n二", "a#0 voice Voice/a01\n"},
      {"#NODE a\n@VOICE v\n#NODE b\n一", ""},  // dropped like a stage command
      {"#NODE a\n@CHOICE 走 -> b if 好感度 > 1\n@CHOICE 留 -> c IF not (x or y)\n@CHOICE 跑 -> d\n问",
       "a#0 choice 走->b if [好感度 > 1]\na#0 choice 留->c if [not (x or y)]\na#0 choice 跑->d\n"},
      {"#NODE a\n@CHOICE 走 -> gift shop\n@CHOICE 看 -> b if\n@CHOICE 等 -> c if (x\n问",
       "a#0 choice 走->gift shop\na#0 choice 看->b if\na#0 choice 等->c if [(x]!\n"},
  };
  for (const Case& c : cases) {
    NodeMap nodes;
    ParseScript(c.script, nodes);
    EXPECT_EQ(DumpCommands(nodes), c.parsed) << c.script;
  }
}

class StoryVariablesPlayback : public StoryFixture {
 protected:
  // With the typewriter off, bodyText holds the whole line right after StartGame or Next, so tests
  // can compare it without stepping frames. `extra` runs last and can override both settings. It
  // is captured by reference, so the callback must not outlive this call.
  void AddInstantStory(const std::string& script, const std::function<void(TovalenRovuvuDE&)>& extra = {}) {
    AddStory(script, [&](TovalenRovuvuDE& s) {
      s.useTypewriter = false;
      s.playEndingAfterStory = false;
      if (extra) extra(s);
    });
  }
  // Gives node, line index and body text in one string, such as "good:0 好结局 3". The story must
  // have been started, since currentNode is dereferenced.
  std::string Where() const {
    return story->currentNode->nodeId + ":" + std::to_string(story->currentLineIndex) + " " + bodyText->text;
  }
};

TEST_F(StoryVariablesPlayback, ARouteDependsOnEarlierSets) {
  const char* script =
      "#NODE start | s | NEXT middle\n"
      "@SET 好感度 = 1\n"
      "一\n"
      "@SET 好感度 += 2\n"
      "#NODE middle | m | NEXT plain\n"
      "@IF 好感度 >= 3 -> good\n"
      "普通的一天 {好感度}\n"
      "#NODE good\n"
      "好结局 {好感度}\n"
      "#NODE plain\n"
      "普通结局\n";
  // The sets add up to 1 + 2 = 3, which just meets the >= 3 in middle. Its own line is then passed
  // over for good.
  AddInstantStory(script);
  StartGame("start");
  EXPECT_EQ(Where(), "start:0 一");
  story->Next();  // the end commands run before the successor, whose @IF jumps
  EXPECT_EQ(Where(), "good:0 好结局 3");

  // With the variable gone the @IF does not hold and {好感度} shows as nothing, which leaves the
  // trailing space in the expected text. Playback then follows NEXT to plain.
  story->variables.clear();
  StartGame("middle");
  EXPECT_EQ(Where(), "middle:0 普通的一天 ");
  story->Next();
  EXPECT_EQ(Where(), "plain:0 普通结局");
}

TEST_F(StoryVariablesPlayback, RoutingNodesJumpsAndMissingTargets) {
  const char* script =
      "#NODE first\n"
      "第一个节点\n"
      "#NODE router | r | NEXT fallthrough\n"
      "@IF route == \"b\" -> b\n"
      "@IF route == \"gone\" -> nowhere\n"
      "#NODE fallthrough\n"
      "没有路线\n"
      "#NODE b\n"
      "@SET seen_b = true\n"
      "路线 B\n"
      "@JUMP first\n"
      "不会显示\n";
  AddInstantStory(script);
  struct Case {
    const char* route;
    const char* shown;
  };
  // The router has no lines, so its commands alone decide. With "" neither @IF holds and NEXT is
  // followed. With "gone" the target does not exist and playback lands on the script's first node.
  // The "b" case has to stay last, because the steps after the loop continue from node b.
  for (const Case& c : {Case{"", "fallthrough:0 没有路线"}, Case{"gone", "first:0 第一个节点"}, Case{"b", "b:0 路线 B"}}) {
    // Set before StartGame, which keeps the variables it finds. The routes depend on that.
    story->variables = {{"route", std::string(c.route)}};
    StartGame("router");
    EXPECT_EQ(Where(), c.shown) << c.route;
  }
  story->Next();  // @JUMP after the line
  EXPECT_EQ(Where(), "first:0 第一个节点");
  EXPECT_TRUE(std::get<bool>(story->variables.at("seen_b")));
}

TEST_F(StoryVariablesPlayback, EmptyNodesWithoutCommandsStillWaitForATap) {
  AddInstantStory("#NODE a | t | NEXT b\n#NODE b\n二");
  StartGame("a");
  // A node with neither lines nor commands holds playback, unlike a router, whose commands let it
  // pass straight on.
  EXPECT_EQ(story->currentNode->nodeId, "a");
  story->Next();
  EXPECT_EQ(Where(), "b:0 二");
}

TEST_F(StoryVariablesPlayback, ARoutingLoopEndsTheStoryWithOneWarning) {
  AddInstantStory("#NODE a\n@JUMP b\n#NODE b\n@SET n += 1\n@JUMP a\n");
  // Drops whatever was logged while the story was set up, so that the count below covers playback
  // alone.
  engine.log.Clear();
  StartGame("a");
  EXPECT_EQ(bodyText->text, "剧情已结束。");
  // One round passes through two nodes and adds 1 to n once, so n stops at half the step bound.
  EXPECT_EQ(std::get<std::int64_t>(story->variables.at("n")), TovalenRovuvuDE::MaxStorySteps / 2);
  int warnings = 0;
  // Adds 1 for each log entry that contains the phrase. Repeating the warning on each round would
  // push the sum past 1.
  for (const auto& entry : engine.log.entries()) warnings += entry.text.find("without a line") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(StoryVariablesPlayback, ChoicesOfferedByTheirConditions) {
  const char* script =
      "#NODE a\n"
      "@CHOICE 总是 -> b\n"
      "@CHOICE 秘密（{钥匙}） -> c if 钥匙 > 0\n"
      "问题\n"
      "#NODE only\n"
      "@CHOICE 隐藏 -> b if 钥匙\n"
      "{name}：只有隐藏的选项\n"
      "之后\n"
      "#NODE b\nB\n#NODE c\nC\n";
  AddInstantStory(script);
  StartGame("a");
  // 钥匙 is not set yet, so its condition fails and just the unconditional choice is offered.
  EXPECT_EQ(ChoiceButtons().size(), 1u);

  // Now 2 > 0 holds, and the same variable fills the {钥匙} in the button's label.
  story->variables = {{"钥匙", std::int64_t{2}}, {"name", std::string("林")}};
  StartGame("a");
  Step();
  ASSERT_EQ(ChoiceButtons().size(), 2u);
  EXPECT_EQ(ChoiceButtons()[1]->GetComponentInChildren<tv::Text>(true)->text, "秘密（2）");

  // A line all of whose choices are hidden is a plain line
  story->variables = {{"name", std::string("林")}};
  StartGame("only");
  Step();
  EXPECT_TRUE(ChoiceButtons().empty());
  // The {name} stands where the speaker goes, so the speaker's name is filled from variables too,
  // and the body keeps just the text after the colon.
  EXPECT_EQ(nameText->text, "林");
  EXPECT_EQ(bodyText->text, "只有隐藏的选项");
  story->Next();
  EXPECT_EQ(bodyText->text, "之后");
}

// The player name on a button only with playerNameInChoices; variables either way
TEST_F(StoryVariablesPlayback, ChoiceButtonsShowThePlayerNameOnlyWhenAsked) {
  AddInstantStory("#NODE a\n@CHOICE 【玩家名】的{n}号 -> a\n问题\n");
  story->playerName = "小林";
  for (bool on : {false, true}) {
    // Set before StartGame, which builds the buttons. With the flag off the marker 【玩家名】 stays as
    // written, while {n} becomes 3 in both rounds.
    story->playerNameInChoices = on;
    story->variables = {{"n", std::int64_t{3}}};
    StartGame("a");
    ASSERT_EQ(ChoiceButtons().size(), 1u);
    EXPECT_EQ(ChoiceButtons()[0]->GetComponentInChildren<tv::Text>(true)->text, on ? "小林的3号" : "【玩家名】的3号");
  }
}

TEST_F(StoryVariablesPlayback, AVoicePlaysWithItsLineAndStopsOnAdvanceNotInSkip) {
  const char* script = "#NODE a\n@VOICE v1\n林：一\n二\n@VOICE v2\n林：三\n四";
  auto v1 = std::make_shared<tv::AudioClip>(tv::AudioClip{"v1", "", 30});
  auto v2 = std::make_shared<tv::AudioClip>(tv::AudioClip{"v2", "", 30});
  // Voice ids are looked up among the bgmEntries, so "v1" in the script finds the clip registered
  // here.
  AddInstantStory(script, [&](TovalenRovuvuDE& s) { s.bgmEntries = {{"v1", "", v1}, {"v2", "", v2}}; });
  StartGame("a");
  ASSERT_TRUE(story->voiceSource);
  EXPECT_TRUE(story->voiceSource->isPlaying());
  EXPECT_EQ(story->voiceSource->clip, v1);
  story->Next();
  // Line 二 has no voice of its own, so it is the advance that silences v1, not a new clip taking
  // over.
  EXPECT_FALSE(story->voiceSource->isPlaying());
  story->SetSkip(true);  // the skip loop's first step shows 三 at once
  EXPECT_EQ(bodyText->text, "三");
  // v2 belongs to the line now shown, so silence here means that skip mode kept it from starting.
  EXPECT_FALSE(story->voiceSource->isPlaying());
}

}  // namespace
}  // namespace tovalen
