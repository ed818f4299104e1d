/*
 * Checks how a player name is proposed, cleaned, stored and used to start a new game. The panel
 * opens with a proposed name; confirming trims it, cuts it to the limit and refuses it if nothing
 * is left, and otherwise stores it and starts the story. The current name in the story and the
 * remembered one in the preferences are separate values, and most tests are about which of them
 * wins. SetUp leaves the main menu showing, so each test begins where a player would.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

class NameEntry : public ShellFixture {
 protected:
  void SetUp() override {
    // Without the typewriter a line's text is complete at once, so bodyText can be compared
    // without waiting for frames.
    AddStory([](TovalenRovuvuDE& s) { s.useTypewriter = false; }, "#NODE prologue\n林：你好\n林：再见\n");
    story->ShowMainMenu();
  }
  tv::InputField* Field() const { return story->playerNameInput; }
  tv::Text* Error() const { return story->nameInputErrorText; }
  std::string Stored() const { return prefs->GetString(TovalenRovuvuDE::LastPlayerNameKey, "<none>"); }
  void Confirm(const std::string& typed) {
    Field()->text = typed;  // as typed, past the field's own checks
    Click("Button_NameConfirm");
  }
  // Both conditions are needed, as the game screen and the inMenu flag are separate state.
  bool InGame() const { return gameRoot->activeSelf() && !story->inMenu; }
};

TEST_F(NameEntry, OpensWithTheDefaultNameFocusedAndNoError) {
  // An old message is planted so that the empty text below proves that opening the panel clears
  // it.
  Error()->text = "old";
  Click("Button_Start");
  EXPECT_TRUE(nameRoot->activeSelf());
  EXPECT_FALSE(menuRoot->activeSelf());
  EXPECT_TRUE(story->inMenu);
  EXPECT_EQ(Field()->text, "zu");
  EXPECT_EQ(Field()->characterLimit, 8);
  EXPECT_TRUE(Field()->isFocused());
  EXPECT_EQ(Error()->text, "");
}

// Blank covers more than ASCII spaces: the cases hold ideographic spaces (U+3000), a tab and a
// no-break space (U+00A0). A refusal leaves the panel open, and neither playerName nor the store
// changes.
TEST_F(NameEntry, EmptyOrWhiteSpaceNamesAreRefused) {
  for (const char* typed : {"", "   ", "\u3000\u3000", " \t\u3000\u00a0 "}) {
    story->OpenNamePanel();
    Confirm(typed);
    EXPECT_EQ(Error()->text, "名字不能为空。") << typed;
    EXPECT_TRUE(nameRoot->activeSelf());
    EXPECT_FALSE(InGame());
    EXPECT_EQ(Stored(), "<none>");
    EXPECT_EQ(story->playerName, "zu");
  }
}

// Both ends are trimmed of mixed ordinary and ideographic spaces, but the space between the two
// parts belongs to the name.
TEST_F(NameEntry, SurroundingWhiteSpaceIsTrimmedInnerSpaceKept) {
  story->OpenNamePanel();
  Confirm("\u3000 阿青 李\u3000 ");
  EXPECT_EQ(story->playerName, "阿青 李");
  EXPECT_EQ(Stored(), "阿青 李");
  EXPECT_TRUE(InGame());
}

// The limit counts UTF-16 units, in which the emoji takes two. "ab" plus emoji plus "c" has 5
// units: a limit of 3 would end between the emoji's halves, so the cut moves back to 2, while a
// limit of 4 keeps the pair whole.
TEST_F(NameEntry, LongNamesAreCutInUtf16UnitsWithoutSplittingAPair) {
  struct Case {
    int limit;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {8, "一二三四五六七八九十", "一二三四五六七八"},
      {3, "ab\U0001F600c", "ab"},          // the emoji would be cut in half
      {4, "ab\U0001F600c", "ab\U0001F600"},
      {0, "阿青", "阿"},                    // below 1 counts as 1
      {-5, "xyz", "x"},
  };
  for (const Case& c : cases) {
    story->maxPlayerNameLength = c.limit;
    story->OpenNamePanel();
    // The field gets the same corrected limit as the cut, so 0 and -5 both become 1.
    EXPECT_EQ(Field()->characterLimit, std::max(c.limit, 1));
    Confirm(c.typed);
    EXPECT_EQ(story->playerName, c.kept) << c.typed;
  }
}

// The emoji needs two units and the limit is one, so the cut removes it all. The check for an
// empty name must therefore look at the text after the cut, not at what was typed.
TEST_F(NameEntry, ACutThatLeavesNothingIsAnEmptyName) {
  story->maxPlayerNameLength = 1;
  story->OpenNamePanel();
  Confirm("\U0001F600");
  EXPECT_EQ(Error()->text, "名字不能为空。");
  EXPECT_FALSE(InGame());
}

TEST_F(NameEntry, TheFieldItselfRefusesANinthCharacter) {
  story->OpenNamePanel();
  Field()->SetText("");
  // Goes through the field's own input path, unlike Confirm, which sets the text directly and
  // relies on the later cut.
  Field()->OnTextInput("一二三四五六七八九");
  EXPECT_EQ(Field()->text, "一二三四五六七八");
}

TEST_F(NameEntry, TheConfirmedNameIsProposedNextTimeAlsoAfterARestart) {
  story->OpenNamePanel();
  Confirm("阿青");
  story->ShowMainMenu();
  story->OpenNamePanel();
  EXPECT_EQ(Field()->text, "阿青");
  // A new run starts with the setting's name; the store still has the confirmed one
  story->playerName = "zu";
  // Changing only playerName imitates a restart, and the stored name wins over it.
  story->OpenNamePanel();
  EXPECT_EQ(Field()->text, "阿青");
}

// The remembered name is blank after trimming, so it counts as missing and defaultPlayerName is
// proposed.
TEST_F(NameEntry, ABlankRememberedNameGivesTheDefault) {
  prefs->SetString(TovalenRovuvuDE::LastPlayerNameKey, " \u3000");
  story->defaultPlayerName = "默认";
  story->OpenNamePanel();
  EXPECT_EQ(Field()->text, "默认");
}

// Turning saveLastPlayerName off works both ways: the stored name is not proposed, and confirming
// does not overwrite it. The name confirmed in this run is still proposed again, because it comes
// from playerName.
TEST_F(NameEntry, WithoutRememberingNothingIsStoredAndTheCurrentNameIsProposed) {
  story->saveLastPlayerName = false;
  prefs->SetString(TovalenRovuvuDE::LastPlayerNameKey, "旧名");
  story->OpenNamePanel();
  EXPECT_EQ(Field()->text, "zu");
  Confirm("新名");
  EXPECT_EQ(Stored(), "旧名");
  story->OpenNamePanel();
  EXPECT_EQ(Field()->text, "新名");
}

TEST_F(NameEntry, CancelLeavesTheNamesAsTheyWere) {
  prefs->SetString(TovalenRovuvuDE::LastPlayerNameKey, "旧名");
  story->OpenNamePanel();
  // Typed text lives only in the field until it is confirmed, so going back drops it.
  Field()->text = "别的";
  Click("Button_NameBack");
  EXPECT_TRUE(menuRoot->activeSelf());
  EXPECT_EQ(story->playerName, "zu");
  EXPECT_EQ(Stored(), "旧名");
}

TEST_F(NameEntry, ConfirmingStartsTheStoryWithItsMusic) {
  story->OpenNamePanel();
  // An overlay is left open on purpose: starting the game must close it, or it would cover the
  // first line.
  historyRoot->SetActive(true);
  Confirm("阿青");
  EXPECT_TRUE(InGame());
  EXPECT_FALSE(nameRoot->activeSelf());
  EXPECT_FALSE(story->AnyOverlayOpen());
  EXPECT_EQ(story->currentBgmId, "daily_loop");
  ASSERT_NE(story->currentNode, nullptr);
  EXPECT_EQ(story->currentNode->nodeId, "prologue");
  EXPECT_EQ(story->currentLineIndex, 0);
  EXPECT_EQ(story->bodyText->text, "你好");
}

// Either condition alone skips the panel: no name screen to show, or askNameBeforeNewGame turned
// off. The game then starts with playerName as it is.
TEST_F(NameEntry, WithoutANameScreenOrAskingTheGameStartsAtOnce) {
  story->nameRoot = nullptr;
  story->playerName = "现名";
  Click("Button_Start");
  EXPECT_TRUE(InGame());
  EXPECT_EQ(story->playerName, "现名");
  story->ShowMainMenu();
  story->nameRoot = nameRoot;
  story->askNameBeforeNewGame = false;
  Click("Button_Start");
  EXPECT_TRUE(InGame());
  EXPECT_FALSE(nameRoot->activeSelf());
}

// With no field to read, ConfirmNameAndStart takes playerName instead and still trims it, so "  现名
// " becomes "现名".
TEST_F(NameEntry, WithoutAnInputFieldTheCurrentNameIsUsed) {
  story->playerNameInput = nullptr;
  story->playerName = "  现名 ";
  story->OpenNamePanel();
  story->ConfirmNameAndStart();
  EXPECT_EQ(story->playerName, "现名");
  EXPECT_TRUE(InGame());
}

}  // namespace
}  // namespace tovalen
