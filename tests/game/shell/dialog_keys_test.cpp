// Return and Escape on the name entry and the save/load confirmation, with the setting on
#include <gtest/gtest.h>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

// Start stands in for SetUp because each test chooses the keyboard setting itself. The typewriter
// is off, so the single Next in AskToLoad has to reach the second line.
class DialogKeys : public ShellFixture {
 protected:
  void Start(bool keys) {
    AddStory([keys](TovalenRovuvuDE& s) {
      s.useTypewriter = false;
      s.keyboardConfirmsDialogs = keys;
    });
  }
  // The game on its second line, slot 1 holding the first, the load panel asking to load it
  void AskToLoad() {
    story->BeginNewGameAfterName();
    // Prefix plus "1" is the key of slot 1, the slot the popup below asks about. It must be saved
    // before Next, while the index is still 0.
    story->Save(std::string(TovalenRovuvuDE::SavePrefix) + "1");
    story->Next();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(story->currentLineIndex, 1);
    story->OpenLoadPanel();
    story->OpenConfirmPopup(1, ConfirmAction::Load);
    ASSERT_TRUE(confirmRoot->activeSelf());
  }
};

TEST_F(DialogKeys, ReturnConfirmsTheNameAndEscapeStillGoesBack) {
  Start(true);
  story->OpenNamePanel();
  story->playerNameInput->SetText("小林");
  // One key frame both closes the name entry and opens the game. If the game also handled that
  // Return, the index would be 1.
  KeyFrame(tv::Key::Return);
  EXPECT_TRUE(gameRoot->activeSelf());
  EXPECT_EQ(story->playerName, "小林");
  EXPECT_EQ(story->currentLineIndex, 0) << "the Return that confirmed does not also advance";

  story->OpenNamePanel();
  KeyFrame(tv::Key::Escape);
  EXPECT_TRUE(menuRoot->activeSelf());
}

TEST_F(DialogKeys, ReturnConfirmsAndEscapeCancelsOnlyTheConfirmation) {
  Start(true);
  AskToLoad();
  KeyFrame(tv::Key::Escape);
  EXPECT_FALSE(confirmRoot->activeSelf());
  EXPECT_TRUE(saveLoadRoot->activeSelf()) << "the load panel stays open";
  // Cancelling has to clear the pending action as well as hide the popup. The unchanged index
  // shows that nothing was loaded.
  EXPECT_EQ(story->pendingConfirmAction, ConfirmAction::None);
  EXPECT_EQ(story->currentLineIndex, 1);

  story->OpenConfirmPopup(1, ConfirmAction::Load);
  KeyFrame(tv::Key::Return);
  EXPECT_FALSE(confirmRoot->activeSelf());
  EXPECT_FALSE(saveLoadRoot->activeSelf());
  // Loading takes the index from 1 back to 0. A Return that also advanced would bring it to 1
  // again, as if no load had happened.
  EXPECT_EQ(story->currentLineIndex, 0) << "loaded, and the Return did not also advance";
}

TEST_F(DialogKeys, WithoutTheSettingTheKeysKeepTheirPlainMeaning) {
  Start(false);
  story->OpenNamePanel();
  KeyFrame(tv::Key::Return);
  EXPECT_TRUE(nameRoot->activeSelf());
  // Beginning a game here also leaves the name panel that Return did not close.
  AskToLoad();
  KeyFrame(tv::Key::Escape);
  EXPECT_FALSE(confirmRoot->activeSelf());
  EXPECT_FALSE(saveLoadRoot->activeSelf()) << "Escape closes every overlay";
}

}  // namespace
}  // namespace tovalen
