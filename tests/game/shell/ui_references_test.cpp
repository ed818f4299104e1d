/*
 * Checks how the story component fills its UI references by looking up element names, and what
 * becomes of references that are already set, have no match or gain one later. Each test arranges
 * elements on the fixture's engine and then calls AddStory, which starts the component and leaves
 * it in `story`. Whatever the search at start should meet has to exist before that call. Running
 * AutoFindUIReferences again shows that a set reference survives and an empty one can still be
 * filled.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

class UiReferences : public ShellFixture {};

// These overloads let one table hold plain elements and components alike: a component is reduced
// to the element that carries it. A null component gives a null element, so the loop below can
// report the missing name instead of crashing here.
tv::Element* Of(tv::Element* e) { return e; }
tv::Element* Of(tv::Component* c) { return c ? c->element() : nullptr; }

TEST_F(UiReferences, EveryReferenceIsFoundByItsName) {
  AddStory();
  TovalenRovuvuDE& s = *story;
  EXPECT_EQ(s.canvas, canvas);
  const std::vector<std::pair<tv::Element*, const char*>> table = {
      {Of(s.introRoot), "IntroRoot_OneMinute"},
      {Of(s.menuRoot), "MainMenuRoot"},
      {Of(s.nameRoot), "NameInputRoot"},
      {Of(s.gameRoot), "GameRoot"},
      {Of(s.saveLoadRoot), "SaveLoadPopup"},
      {Of(s.historyRoot), "HistoryPopup"},
      {Of(s.settingsRoot), "SettingsPopup"},
      {Of(s.galleryRoot), "CGGalleryRoot"},
      {Of(s.endingRoot), "EndingRoot"},
      {Of(s.privacyRoot), "PrivacyPolicyRoot"},
      {Of(s.introTitleText), "IntroTitleText"},
      {Of(s.introSubtitleText), "IntroSubtitleText"},
      {Of(s.introProgressText), "IntroProgressText"},
      {Of(s.introProgressFill), "IntroProgressFill"},
      {Of(s.endingTitleText), "EndingTitleText"},
      {Of(s.endingCreditsText), "EndingCreditsText"},
      {Of(s.endingBackMenuButton), "Button_EndingBackMenu"},
      {Of(s.backgroundImage), "BackgroundImage"},
      {Of(s.leftPortrait), "Portrait_Left"},
      {Of(s.centerPortrait), "Portrait_Center"},
      {Of(s.rightPortrait), "Portrait_Right"},
      {Of(s.nameText), "NameText"},
      {Of(s.bodyText), "DialogueText"},
      {Of(s.choiceContainer), "ChoiceContainer"},
      {Of(s.playerNameInput), "PlayerNameInput"},
      {Of(s.nameInputErrorText), "NameInputErrorText"},
      {Of(s.nameConfirmButton), "Button_NameConfirm"},
      {Of(s.nameBackButton), "Button_NameBack"},
      {Of(s.saveLoadTitleText), "SaveLoadTitle"},
      {Of(s.saveLoadPageText), "SavePageText"},
      {Of(s.saveSlotContainer), "SaveSlotGrid"},
      {Of(s.savePrevButton), "Button_SavePrev"},
      {Of(s.saveNextButton), "Button_SaveNext"},
      {Of(s.saveLoadCloseButton), "Button_Close_SaveLoad"},
      {Of(s.confirmRoot), "SaveLoadConfirmPopup"},
      {Of(s.confirmTitleText), "ConfirmTitleText"},
      {Of(s.confirmMessageText), "ConfirmMessageText"},
      {Of(s.confirmYesButton), "Button_Confirm_SaveLoad_Yes"},
      {Of(s.confirmNoButton), "Button_Confirm_SaveLoad_No"},
      {Of(s.historyText), "HistoryText"},
      {Of(s.historyPageText), "HistoryPageText"},
      {Of(s.historyPrevButton), "Button_HistoryPrev"},
      {Of(s.historyNextButton), "Button_HistoryNext"},
      {Of(s.historyCloseButton), "Button_Close_History"},
      {Of(s.settingsCloseButton), "Button_Close_Settings"},
      {Of(s.privacyContentText), "PrivacyPolicyContentText"},
      {Of(s.privacyAgreeButton), "Button_PrivacyAgree"},
      {Of(s.privacyRejectButton), "Button_PrivacyReject"},
  };
  // The null check is an ASSERT because the next line dereferences the pointer. The streamed name
  // tells which row failed.
  for (const auto& [found, name] : table) {
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->name(), name);
  }
  // The labels of the automatic and skip buttons are their first text labels
  ASSERT_NE(s.autoButtonText, nullptr);
  // The parent's name is checked because it shows which button the label belongs to; the label's
  // own name would not.
  EXPECT_EQ(s.autoButtonText->element()->parent()->name(), "Button_Auto");
  ASSERT_NE(s.skipButtonText, nullptr);
  EXPECT_EQ(s.skipButtonText->element()->parent()->name(), "Button_Skip");
}

TEST_F(UiReferences, AReferenceGivenWithTheSceneIsKept) {
  // Neither name is one the search looks for, and the fixture's own MainMenuRoot is there to be
  // found, so a search that overwrote set references would show up.
  tv::Element* authored = engine.CreateElement("SomethingElse", canvasElement);
  auto* label = engine.CreateElement("OtherLabel", canvasElement)->AddComponent<tv::Text>();
  AddStory([&](TovalenRovuvuDE& s) {
    s.menuRoot = authored;
    s.nameText = label;
  });
  EXPECT_EQ(story->menuRoot, authored);
  EXPECT_EQ(story->nameText, label);
  story->AutoFindUIReferences();
  EXPECT_EQ(story->menuRoot, authored);
}

TEST_F(UiReferences, ButtonLabelIsTheFirstTextDepthFirstInactiveIncluded) {
  tv::Element* autoEl = Find("Button_Auto");
  // Move the fixture's label below an inactive holder, behind an earlier hidden label
  tv::Element* holder = engine.CreateElement("Holder", autoEl);
  holder->SetActive(false);
  auto* first = engine.CreateElement("Inner", holder)->AddComponent<tv::Text>();
  // Index 0 is still the fixture's label, since Holder was added behind it. Moving it only after
  // "Inner" exists makes it Holder's second child, so a depth-first walk reaches "Inner" first.
  autoEl->children()[0]->SetParent(holder);  // the old "Text" label, now after "Inner"
  AddStory();
  EXPECT_EQ(story->autoButtonText, first);
}

TEST_F(UiReferences, ButtonWithoutALabelLeavesTheLabelEmptyAndStillToggles) {
  tv::Element* autoEl = Find("Button_Auto");
  engine.Destroy(autoEl->children()[0]);
  // A frame passes before the story is added, so its search meets a button whose label is already
  // gone.
  Frame();
  AddStory();
  EXPECT_EQ(story->autoButtonText, nullptr);
  // The click needs the game screen showing and the menu flag off. The toggle then has no label to
  // update and must still switch autoPlay on.
  story->ShowOnly(gameRoot);
  story->inMenu = false;
  Click("Button_Auto");
  EXPECT_TRUE(story->autoPlay);
}

TEST_F(UiReferences, ElementsThatAppearLaterArePickedUpOnTheNextRun) {
  AddStory();
  tv::Element* cgRoot = galleryRoot;
  EXPECT_EQ(story->galleryDisplayImage, nullptr);
  auto* image = engine.CreateElement("CGGalleryImage", cgRoot)->AddComponent<tv::Image>();
  // The first search left the field null, so this run fills it; the test above shows that a set
  // field would have stayed.
  story->AutoFindUIReferences();
  EXPECT_EQ(story->galleryDisplayImage, image);
}

}  // namespace
}  // namespace tovalen
