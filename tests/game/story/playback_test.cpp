/*
 * Plays short scripts through the story component and checks what reaches the name and body
 * labels, which node and line are current, and how choices, overlays and the end of the story
 * steer an advance. A test adds a story, starts a node and then calls Next, which shows the next
 * line, completes one still being typed, follows the successor or ends the story. Most tests
 * switch the typewriter off so that a line's full text can be read right after the call.
 */
#include <gtest/gtest.h>

#include "engine/text/rich_text.hpp"
#include "engine/text/utf8.hpp"
#include "support/story_fixture.hpp"

namespace tovalen {
namespace {

class Playback : public StoryFixture {
 protected:
  // The extra setup runs last, so a test can override anything set here, even the typewriter.
  void AddInstantStory(const std::string& script, const std::function<void(TovalenRovuvuDE&)>& extra = {}) {
    AddStory(script, [&](TovalenRovuvuDE& s) {
      s.useTypewriter = false;
      if (extra) extra(s);
    });
  }
};

TEST_F(Playback, NarrationAndSpeakerNames) {
  struct Case {
    const char* line;
    bool replace;
    const char* name;
    const char* body;
  };
  // Without a speaker prefix the narrator's name is shown. The placeholder is replaced in both the
  // speaker and the body, at every occurrence, or in neither when the setting is off.
  const Case cases[] = {
      {"晚上八点", true, "旁白", "晚上八点"},
      {"林：你好", true, "林", "你好"},
      {"【玩家名】：你好【玩家名】【玩家名】", true, "阿青", "你好阿青阿青"},
      {"【玩家名】：你好【玩家名】", false, "【玩家名】", "你好【玩家名】"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    story = nullptr;
    AddInstantStory(std::string("#NODE a\n") + c.line, [&](TovalenRovuvuDE& s) {
      s.playerName = "阿青";
      s.replacePlayerName = c.replace;
    });
    StartGame();
    EXPECT_EQ(nameText->text, c.name);
    EXPECT_EQ(bodyText->text, c.body);
    // The old story is switched off, not destroyed, so it does not play beside the one the next
    // round adds.
    storyElement->SetActive(false);
  }
}

TEST_F(Playback, ReplacePlayerNameLeavesOtherTextAlone) {
  AddInstantStory("#NODE a\nx", [](TovalenRovuvuDE& s) { s.playerName = "【玩家名】x"; });
  // The name contains the placeholder itself, so a second pass over the result would never settle:
  // the inserted text must not be searched again. The unclosed placeholder at the end stays as it
  // is.
  EXPECT_EQ(story->ShownText("a【玩家名】b【玩家名"), "a【玩家名】xb【玩家名");
  EXPECT_EQ(story->ShownText(""), "");
}

// What a label shows of its text once its markup is read
std::string Visible(const tv::Text& label) {
  // Comparing the raw label text would also compare the markup that protects inserted values;
  // parsing it first leaves only what the player reads.
  std::u16string units = tv::ParseRichText(label.text, {}, label.supportRichText).text;
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    // Joins a surrogate pair into one code point, as UTF-8 encodes the character as a whole. D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size()) cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    tv::text::AppendUtf8(out, cp);
  }
  return out;
}

TEST_F(Playback, ThePlayersNameAndValuesShowAsWrittenNeverAsMarkupOrReferences) {
  struct Case {
    const char* name;
    const char* line;
    const char* speaker;
    const char* body;
  };
  // Names and values here look like references, size tags or a closing noparse tag. Each must come
  // out literally, while the script's own markup, such as the bold tag in the third case, still
  // works.
  const Case cases[] = {
      // Read again as a reference, the name showed the variable's value
      {"{灯火}", "你好，【玩家名】。{灯火}", "旁白", "你好，{灯火}。5"},
      // Read as markup, it made every line showing it 500 units tall
      {"<size=500>", "【玩家名】：你好【玩家名】</size>", "<size=500>", "你好<size=500></size>"},
      {"</noparse>", "【玩家名】<b>好</b>", "旁白", "</noparse>好"},
      {"阿青", "{markup}", "旁白", "<b>x</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    story = nullptr;
    // Both variables are set ahead of the line, so a reference to either has a value by the time
    // the line is shown.
    AddInstantStory(std::string("#NODE a\n@SET 灯火 = 5\n@SET markup = \"<b>x</b>\"\n") + c.line,
                    [&](TovalenRovuvuDE& s) { s.playerName = c.name; });
    StartGame();
    EXPECT_EQ(Visible(*nameText), c.speaker);
    EXPECT_EQ(Visible(*bodyText), c.body);
    storyElement->SetActive(false);
  }
}

TEST_F(Playback, ALineIsCutAtItsLimitOnceFilledInWithOneWarning) {
  // 75 KB of script that filled in came to 1.6 GB
  std::string script = "#NODE a\n@SET long = \"" + std::string(2000, 'x') + "\"\n";
  // Each repeat grows from a few bytes to 2000 for the variable plus 18 for the name, six
  // characters of three bytes, so the filled line comes to about 2 MB.
  for (int i = 0; i < 1000; ++i) script += "{long}【玩家名】";
  AddInstantStory(script + "\n短", [](TovalenRovuvuDE& s) { s.playerName = "一二三四五六"; });
  // Taken after loading, so that only entries written while playing are counted.
  const std::size_t logged = engine.log.entries().size();
  StartGame();
  EXPECT_LE(bodyText->text.size(), MaxShownTextBytes);
  // The cut falls between characters. A UTF-8 character has at most four bytes, so keeping it
  // whole costs at most three bytes below the limit.
  EXPECT_GE(bodyText->text.size(), MaxShownTextBytes - 3);
  EXPECT_TRUE(tv::text::IsValidUtf8(bodyText->text));
  ASSERT_EQ(engine.log.entries().size(), logged + 1);
  // The warning counts lines from 1, while currentLineIndex starts at 0.
  EXPECT_NE(engine.log.entries().back().text.find("line 1 of node a is over"), std::string::npos)
      << engine.log.entries().back().text;
  // The cut applies to that line alone; the next one is shown in full.
  story->Next();
  EXPECT_EQ(bodyText->text, "短");
}

TEST_F(Playback, AdvancesThroughLinesAndIntoTheSuccessor) {
  AddInstantStory("#NODE a|t|NEXT b\n一\n二\n#NODE b\n三");
  StartGame("a");
  EXPECT_EQ(bodyText->text, "一");
  story->Next();
  EXPECT_EQ(bodyText->text, "二");
  story->Next();
  EXPECT_EQ(story->currentNode->nodeId, "b");
  EXPECT_EQ(story->currentLineIndex, 0);
  EXPECT_EQ(bodyText->text, "三");
}

TEST_F(Playback, MissingNodeStartsTheFirstNode) {
  AddInstantStory("#NODE first|t|NEXT nowhere\n一\n#NODE second\n二");
  StartGame("second");
  // Starting on the second node first makes sure that the fallback below really moves to the first
  // one.
  ASSERT_EQ(story->currentNode->nodeId, "second");
  StartGame("missing");
  EXPECT_EQ(story->currentNode->nodeId, "first");
  story->Next();  // the successor names no node: the first node again
  EXPECT_EQ(story->currentNode->nodeId, "first");
  EXPECT_EQ(bodyText->text, "一");
}

TEST_F(Playback, NoNodesShowsNothingToPlay) {
  AddInstantStory("// only a comment");
  EXPECT_FALSE(story->isLoaded);
  StartGame();
  EXPECT_EQ(bodyText->text, "没有可播放的剧情。");
  EXPECT_EQ(story->currentNode, nullptr);
  // currentNode is null here, so an advance must return before using it.
  story->Next();  // no current node: nothing happens
  EXPECT_EQ(bodyText->text, "没有可播放的剧情。");
}

TEST_F(Playback, NodeWithoutLinesKeepsTextsAndNextAdvanceLeavesIt) {
  AddInstantStory("#NODE a|t|NEXT b\n一\n#NODE b|t|NEXT c\n#NODE c\n三");
  StartGame("a");
  // Entering b makes it current although it has no line to show, so the labels still hold the text
  // of a. The following advance finds b used up and goes on to c.
  story->Next();
  EXPECT_EQ(story->currentNode->nodeId, "b");
  EXPECT_EQ(bodyText->text, "一");  // nothing new shown
  story->Next();
  EXPECT_EQ(story->currentNode->nodeId, "c");
  EXPECT_EQ(bodyText->text, "三");
}

TEST_F(Playback, EndWithoutEndingSequenceTypesTheEndMessageOnEveryAdvance) {
  AddStory("#NODE a\n一", [](TovalenRovuvuDE& s) { s.playEndingAfterStory = false; });
  StartGame();
  // Gives the single character time to finish typing; otherwise Next would only complete it
  // instead of leaving the line.
  StepSeconds(0.1);
  story->Next();
  EXPECT_EQ(nameText->text, "");
  EXPECT_TRUE(story->isTyping);  // typed like any body text
  StepSeconds(0.3);
  EXPECT_EQ(bodyText->text, "剧情已结束。");
  EXPECT_EQ(story->currentLineIndex, 1);
  // The message is complete, so this advance counts the index up from 1 to 2 and types the message
  // anew. The next call comes while it is typing and leaves the index at 2.
  story->Next();
  EXPECT_EQ(story->currentLineIndex, 2);
  EXPECT_TRUE(story->isTyping);
  story->Next();  // completes the message
  EXPECT_EQ(bodyText->text, "剧情已结束。");
  EXPECT_EQ(story->currentLineIndex, 2);
}

TEST_F(Playback, EndWithEndingSequenceLeavesToTheEnding) {
  AddInstantStory("#NODE a\n一");
  // The ending sequence is on by default, and the checks below depend on that.
  ASSERT_TRUE(story->playEndingAfterStory);
  StartGame();
  story->Next();
  EXPECT_EQ(story->currentLineIndex, 1);
  EXPECT_EQ(nameText->text, "旁白");  // no end message: the ending screen takes over
  EXPECT_EQ(bodyText->text, "一");
}

TEST_F(Playback, ChoiceLineShowsPromptAndButtonsInScriptOrder) {
  // The first and third choices share a label but lead to different nodes, so a button has to
  // carry its own target rather than look it up by label. The line's own speaker and text give way
  // to the prompt.
  AddInstantStory("#NODE a\n@CHOICE 走 -> b\n@CHOICE 【玩家名】留 -> c\n@CHOICE 走 -> c\n林：不显示\n#NODE b\n去b\n#NODE c\n去c");
  StartGame("a");
  EXPECT_EQ(nameText->text, "选择");
  EXPECT_EQ(bodyText->text, "请选择接下来的行动。 ");
  EXPECT_TRUE(choiceContainer->activeSelf());
  std::vector<tv::Element*> buttons = ChoiceButtons();
  ASSERT_EQ(buttons.size(), 3u);
  const char* names[] = {"Choice_走", "Choice_【玩家名】留", "Choice_走"};
  const char* labels[] = {"走", "【玩家名】留", "走"};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->name(), names[i]);
    ASSERT_NE(buttons[i]->GetComponent<tv::Button>(), nullptr);
    EXPECT_EQ(buttons[i]->GetComponent<tv::Image>()->color, (tv::Color{1, 1, 1, 0.92f}));
    ASSERT_EQ(buttons[i]->children().size(), 1u);
    tv::Element* labelEl = buttons[i]->children()[0];
    EXPECT_EQ(labelEl->name(), "Text");
    EXPECT_EQ(labelEl->rect.anchorMin, (tv::Vec2{0, 0}));
    EXPECT_EQ(labelEl->rect.anchorMax, (tv::Vec2{1, 1}));
    auto* label = labelEl->GetComponent<tv::Text>();
    EXPECT_EQ(label->text, labels[i]);
    EXPECT_EQ(label->fontSize, 26);
    EXPECT_EQ(label->alignment, tv::TextAnchor::MiddleCenter);
    EXPECT_EQ(label->color, tv::Color::Black());
  }

  // The third button must reach c; a lookup by label would find the first choice and go to b.
  buttons[2]->GetComponent<tv::Button>()->onClick.Invoke();
  EXPECT_EQ(story->currentNode->nodeId, "c");
  EXPECT_EQ(bodyText->text, "去c");
  EXPECT_FALSE(choiceContainer->activeSelf());
  // The container is hidden at once, but its buttons are gone only after a frame, so the child
  // list is checked after the step.
  Step();
  EXPECT_TRUE(choiceContainer->children().empty());
}

TEST_F(Playback, AdvancingPastAChoiceLineMovesOnAndEndsTheStory) {
  AddInstantStory("#NODE a\n@CHOICE 走 -> b\n选\n#NODE b\n去b",
                  [](TovalenRovuvuDE& s) { s.playEndingAfterStory = false; });
  StartGame("a");
  // Choices do not hold the story by default: with no successor, advancing past this line reaches
  // the end message.
  story->Next();
  EXPECT_EQ(bodyText->text, "剧情已结束。");
  // The buttons stay beside the end message and can still be taken
  ASSERT_EQ(ChoiceButtons().size(), 1u);
  ChoiceButtons()[0]->GetComponent<tv::Button>()->onClick.Invoke();
  EXPECT_EQ(bodyText->text, "去b");
}

TEST_F(Playback, WaitingChoiceLineHoldsEveryAdvanceUnlessThereAreNoButtons) {
  AddInstantStory("#NODE a\n@CHOICE 走 -> b\n选\n#NODE b\n去b", [](TovalenRovuvuDE& s) {
    s.choicesWaitForPick = true;
    s.playEndingAfterStory = false;
  });
  StartGame("a");
  // Two advances, as a single one could not show that the line goes on holding.
  story->Next();
  story->Next();
  EXPECT_EQ(story->currentLineIndex, 0);
  EXPECT_EQ(bodyText->text, "请选择接下来的行动。 ");
  // Without a container the line would be a dead end: it is passed as before
  story->choiceContainer = nullptr;
  story->Next();
  EXPECT_EQ(bodyText->text, "剧情已结束。");
}

TEST_F(Playback, OverlayOpenBlocksAdvance) {
  AddInstantStory("#NODE a\n一\n二");
  StartGame();
  saveLoadRoot->SetActive(true);
  story->Next();
  EXPECT_EQ(story->currentLineIndex, 0);
  saveLoadRoot->SetActive(false);
  story->Next();
  EXPECT_EQ(story->currentLineIndex, 1);
}

TEST_F(Playback, ReloadMidStoryKeepsThePlayedNodeAlive) {
  AddInstantStory("#NODE a\n一\n二");
  StartGame();
  // Loading replaces the whole node table while a is being played. currentNode must keep the old
  // node usable, so the next advance still finds its second line.
  story->scriptAsset->text = "#NODE z\n别的";
  story->LoadScript();
  ASSERT_EQ(story->currentNode->nodeId, "a");
  story->Next();
  EXPECT_EQ(bodyText->text, "二");
}

}  // namespace
}  // namespace tovalen
