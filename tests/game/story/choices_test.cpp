// Choice buttons and the references around them when elements go away under the story
#include <gtest/gtest.h>

#include "support/story_fixture.hpp"

namespace tovalen {
namespace {

class Choices : public StoryFixture {};

constexpr const char* Branching = "#NODE a\n甲：一\n乙：二\n@CHOICE 走 -> b\n选\n#NODE b\n丙：去b";

TEST_F(Choices, NameLabelUnderTheContainerGoesWithTheButtonsAndTheStoryGoesOn) {
  nameText->element()->SetParent(choiceContainer);
  AddStory(Branching, [](TovalenRovuvuDE& s) { s.useTypewriter = false; });
  StartGame("a");
  EXPECT_EQ(bodyText->text, "一");
  Step();  // the first line's clean-up took the label with it
  EXPECT_FALSE(story->nameText);
  story->Next();
  story->Next();
  ASSERT_EQ(ChoiceButtons().size(), 1u);
  ChoiceButtons()[0]->GetComponent<tv::Button>()->onClick.Invoke();
  EXPECT_EQ(story->currentNode->nodeId, "b");
  EXPECT_EQ(bodyText->text, "去b");
}

TEST_F(Choices, ButtonOfADestroyedStoryDoesNothing) {
  AddStory(Branching, [](TovalenRovuvuDE& s) { s.useTypewriter = false; });
  StartGame("a");
  story->Next();
  story->Next();
  ASSERT_EQ(ChoiceButtons().size(), 1u);
  tv::Button* button = ChoiceButtons()[0]->GetComponent<tv::Button>();
  const std::string shown = bodyText->text;
  engine.Destroy(storyElement);
  Step();  // the story component is freed; its button stays on screen
  button->onClick.Invoke();
  Step();
  EXPECT_EQ(bodyText->text, shown);
  EXPECT_EQ(button->onClick.runtimeListenerCount(), 0);
}

}  // namespace
}  // namespace tovalen
