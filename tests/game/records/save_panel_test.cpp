/*
 * Drives the save and load panel through the story component and checks the labels, paging,
 * confirm popup and stored records. A click on an empty slot saves at once in save mode and does
 * nothing in load mode, while an occupied slot first leaves a pending slot and action behind the
 * popup. ConfirmPendingSaveLoad carries that action out, and CancelPendingSaveLoad drops it. Slot
 * numbers start at 1, but pages and grid buttons start at 0, so button 1 on page 1 is slot 12.
 * Records are put in the store before the panel is opened, so that its labels show them.
 */
#include <gtest/gtest.h>

#include "game/records/save_record.hpp"
#include "game/records/save_slots.hpp"
#include "support/records_fixture.hpp"

namespace tovalen {
namespace {

// Node a has three lines, at indexes 0 to 2. Labels count from 1, so a record with line index 1
// reads "第 2 句".
constexpr const char* Script = "#NODE a\n林：一\n二\n三\n#NODE b\n四";

class SavePanel : public RecordsFixture {
 protected:
  // Writes straight to the store, past the panel: no question is asked and no label is refreshed.
  void Put(int slot, const VNSave& save) { prefs->SetString(SaveSlotKey(slot), WriteSaveRecord(save)); }
  // Reads whether the buttons are shown, not whether they can be clicked. The two differ: in load
  // mode an empty slot is shown but not interactable.
  std::vector<bool> ActiveSlots() const {
    std::vector<bool> out;
    for (int i = 0; i < GridSize; ++i) out.push_back(SlotElement(i)->activeSelf());
    return out;
  }
};

// The defaults give 50 slots in pages of ten. A button's slot is page * 10 + index + 1, so button
// 9 on page 4 is slot 50.
TEST_F(SavePanel, PagesWithTheDefaults) {
  AddRecordsStory(Script);
  story->OpenLoadPanel();
  EXPECT_TRUE(saveLoadRoot->activeSelf());
  EXPECT_EQ(saveLoadTitle->text, "读档");
  EXPECT_EQ(savePageText->text, "1 / 5");
  EXPECT_EQ(SlotLabel(0), "01   空存档");
  EXPECT_EQ(SlotLabel(9), "10   空存档");
  EXPECT_FALSE(savePrev->interactable);
  EXPECT_TRUE(saveNext->interactable);

  // Four steps reach the last page. The other two must leave the page at 4, and the loop back
  // tests the first page the same way.
  for (int i = 0; i < 6; ++i) story->NextSavePage();  // stops on the last page
  EXPECT_EQ(story->savePage, 4);
  EXPECT_EQ(savePageText->text, "5 / 5");
  EXPECT_EQ(SlotLabel(0), "41   空存档");
  EXPECT_EQ(SlotLabel(9), "50   空存档");
  EXPECT_EQ(ActiveSlots(), std::vector<bool>(10, true));
  EXPECT_TRUE(savePrev->interactable);
  EXPECT_FALSE(saveNext->interactable);

  for (int i = 0; i < 6; ++i) story->PrevSavePage();
  EXPECT_EQ(story->savePage, 0);
  EXPECT_EQ(savePageText->text, "1 / 5");
}

// 45 slots in tens round up to five pages. The last page holds slots 41 to 45, so buttons 5 to 9
// are hidden instead of offering slots 46 to 50.
TEST_F(SavePanel, FortyFiveSlotsHideTheLastFiveButtonsOfPageFive) {
  AddRecordsStory(Script, [](TovalenRovuvuDE& s) { s.saveSlotCount = 45; });
  story->OpenSavePanel();
  EXPECT_EQ(saveLoadTitle->text, "存档");
  EXPECT_EQ(savePageText->text, "1 / 5");
  for (int i = 0; i < 4; ++i) story->NextSavePage();
  EXPECT_EQ(savePageText->text, "5 / 5");
  EXPECT_EQ(ActiveSlots(), (std::vector<bool>{true, true, true, true, true, false, false, false, false, false}));
  EXPECT_EQ(SlotLabel(4), "45   空存档");
  // Back on an earlier page every button shows again
  story->PrevSavePage();
  EXPECT_EQ(ActiveSlots(), std::vector<bool>(10, true));
}

// The leading zero belongs to the label alone. The key uses the plain number, and padding it would
// keep existing records from being found.
TEST_F(SavePanel, SlotSevenIsShownAsZeroSevenAndStoredUnderSeven) {
  AddRecordsStory(Script, [](TovalenRovuvuDE& s) { s.playerName = "阿青"; });
  StartGame("a");
  story->OpenSavePanel();
  SlotButton(6)->Click();  // empty slot: saved at once, no question
  EXPECT_FALSE(confirmRoot->activeSelf());
  EXPECT_TRUE(prefs->HasKey("TovalenRovuvuDE_Save_7"));
  EXPECT_FALSE(prefs->HasKey("TovalenRovuvuDE_Save_07"));
  EXPECT_EQ(SlotLabel(6), "07   阿青   a   第 1 句");
  EXPECT_TRUE(saveLoadRoot->activeSelf());
}

// The buttons are reused across pages, so a refresh has to replace the click listener. Opening,
// turning the page and the extra refresh would otherwise add up, and one click would write slot 1
// as well as slot 11.
TEST_F(SavePanel, SlotButtonsAreRewiredForEachPage) {
  AddRecordsStory(Script);
  StartGame("a");
  story->OpenSavePanel();
  story->NextSavePage();
  story->RefreshSaveLoadPanel();
  EXPECT_EQ(SlotButton(0)->onClick.runtimeListenerCount(), 1);
  SlotButton(0)->Click();
  EXPECT_TRUE(prefs->HasKey(SaveSlotKey(11)));
  EXPECT_FALSE(prefs->HasKey(SaveSlotKey(1)));
  EXPECT_EQ(SlotLabel(0), "11   zu   a   第 1 句");
}

// The name falls back in steps: the node's title, then its id, then 未知节点 when the record has no
// id. The setting is changed after the story exists and takes effect when the panel is opened.
TEST_F(SavePanel, WithNodeTitlesASlotNamesItsNodeByTitle) {
  AddRecordsStory("#NODE a | 第一章 雨夜\n一\n#NODE b\n二");
  story->saveSlotShowsNodeTitle = true;
  Put(1, {"a", 0, "阿青", "", "", ""});
  Put(2, {"b", 0, "阿青", "", "", ""});     // no title: its id
  Put(3, {"gone", 2, "阿青", "", "", ""});  // no longer in the script: its id
  Put(4, {"", 0, "阿青", "", "", ""});
  story->OpenLoadPanel();
  EXPECT_EQ(SlotLabel(0), "01   阿青   第一章 雨夜   第 1 句");
  EXPECT_EQ(SlotLabel(1), "02   阿青   b   第 1 句");
  EXPECT_EQ(SlotLabel(2), "03   阿青   gone   第 3 句");
  EXPECT_EQ(SlotLabel(3), "04   阿青   未知节点   第 1 句");
}

// Slots 2 and 5 sit on buttons 1 and 4. The record in slot 5 has no player name or node id, so its
// label shows the fallback for both.
TEST_F(SavePanel, LoadModeOffersOnlyOccupiedSlots) {
  AddRecordsStory(Script);
  Put(2, {"b", 0, "阿青", "", "", ""});
  Put(5, {"", 4, "", "", "", ""});
  story->OpenLoadPanel();
  for (int i = 0; i < GridSize; ++i) EXPECT_EQ(SlotButton(i)->interactable, i == 1 || i == 4) << i;
  EXPECT_EQ(SlotLabel(1), "02   阿青   b   第 1 句");
  EXPECT_EQ(SlotLabel(4), "05   zu   未知节点   第 5 句");

  // Calls the handler directly because the button is not interactable. The handler has to turn an
  // empty slot away by itself.
  story->OnSaveSlotClicked(3);  // empty: nothing
  EXPECT_FALSE(confirmRoot->activeSelf());
  EXPECT_EQ(story->pendingConfirmAction, ConfirmAction::None);

  story->OpenSavePanel();
  for (int i = 0; i < GridSize; ++i) EXPECT_TRUE(SlotButton(i)->interactable) << i;
}

// Next moves play to line index 1, so the new record differs from the old one in node, line and
// name. The old record must stay untouched until the question is answered.
TEST_F(SavePanel, OverwriteAsksAndYesOverwrites) {
  AddRecordsStory(Script);
  StartGame("a");
  story->Next();
  Put(3, {"b", 0, "old", "", "", ""});
  story->OpenSavePanel();
  SlotButton(2)->Click();
  EXPECT_TRUE(confirmRoot->activeSelf());
  EXPECT_EQ(confirmTitle->text, "确认覆盖");
  EXPECT_EQ(confirmMessage->text, "存档位 03 已有记录。\n是否覆盖这个存档？");
  EXPECT_EQ(story->pendingConfirmSlot, 3);
  EXPECT_EQ(story->pendingConfirmAction, ConfirmAction::SaveOverwrite);
  EXPECT_EQ(ReadSaveRecord(Stored(SaveSlotKey(3))).playerName, "old");  // not yet

  story->ConfirmPendingSaveLoad();
  EXPECT_FALSE(confirmRoot->activeSelf());
  EXPECT_EQ(story->pendingConfirmSlot, -1);
  EXPECT_EQ(story->pendingConfirmAction, ConfirmAction::None);
  EXPECT_EQ(ReadSaveRecord(Stored(SaveSlotKey(3))), (VNSave{"a", 1, "zu", "", "", ""}));
  EXPECT_EQ(SlotLabel(2), "03   zu   a   第 2 句");
  EXPECT_TRUE(saveLoadRoot->activeSelf());
}

// Cancelling clears the slot and the action together, so a late confirmation finds nothing to do
// and the old record survives.
TEST_F(SavePanel, NoDropsThePendingAction) {
  AddRecordsStory(Script);
  StartGame("a");
  Put(1, {"b", 0, "old", "", "", ""});
  story->OpenSavePanel();
  SlotButton(0)->Click();
  story->CancelPendingSaveLoad();
  EXPECT_FALSE(confirmRoot->activeSelf());
  EXPECT_EQ(story->pendingConfirmAction, ConfirmAction::None);
  EXPECT_EQ(story->pendingConfirmSlot, -1);
  story->ConfirmPendingSaveLoad();  // nothing pending: nothing written
  EXPECT_EQ(ReadSaveRecord(Stored(SaveSlotKey(1))).playerName, "old");
}

// No game is started first, so the load begins in the menu and has to leave it. Slot 12 is button
// 1 on the second page, and line index 2 of node a is "三".
TEST_F(SavePanel, ConfirmedLoadEntersTheGameOnTheSavedLine) {
  AddRecordsStory(Script);
  Put(12, {"a", 2, "阿青", "", "", ""});
  story->OpenLoadPanel();
  story->NextSavePage();
  SlotButton(1)->Click();
  EXPECT_EQ(confirmTitle->text, "确认读档");
  EXPECT_EQ(confirmMessage->text, "是否读取存档位 12？\n当前未保存的进度会丢失。");
  EXPECT_EQ(story->pendingConfirmAction, ConfirmAction::Load);
  ASSERT_TRUE(story->inMenu);

  story->ConfirmPendingSaveLoad();
  EXPECT_FALSE(story->inMenu);
  EXPECT_FALSE(confirmRoot->activeSelf());
  EXPECT_EQ(story->playerName, "阿青");
  EXPECT_EQ(bodyText->text, "三");
}

// Slot 0 lies below the first slot, and slot 4 is valid but has no action. Either half being
// unusable is enough to stop the write, yet the popup still closes and the pending slot is reset.
TEST_F(SavePanel, InvalidPendingStateOnlyClosesThePopup) {
  AddRecordsStory(Script);
  StartGame("a");
  for (auto [slot, action] : {std::pair{0, ConfirmAction::SaveOverwrite}, std::pair{4, ConfirmAction::None}}) {
    story->OpenConfirmPopup(slot, action);
    story->ConfirmPendingSaveLoad();
    EXPECT_FALSE(confirmRoot->activeSelf());
    EXPECT_EQ(story->pendingConfirmSlot, -1);
  }
  EXPECT_TRUE(prefs->keys().size() == 1u);  // the autosave only
}

// Leaves page index 2 and a pending load behind, then opens the panel in the other mode. Without
// the reset, a later yes would still act on slot 21.
TEST_F(SavePanel, ReopeningStartsOnPageOneWithoutThePopup) {
  AddRecordsStory(Script);
  Put(1, {"a", 0, "", "", "", ""});
  story->OpenLoadPanel();
  story->NextSavePage();
  story->NextSavePage();
  story->OpenConfirmPopup(21, ConfirmAction::Load);
  story->OpenSavePanel();
  EXPECT_EQ(story->savePage, 0);
  EXPECT_EQ(savePageText->text, "1 / 5");
  EXPECT_FALSE(confirmRoot->activeSelf());
  EXPECT_EQ(story->pendingConfirmAction, ConfirmAction::None);
  EXPECT_TRUE(story->savePanelModeSave);
}

// StartGame is not called, so there is no position to record, and the click must not leave an
// empty record that would make the slot look occupied.
TEST_F(SavePanel, SavingWhileNoStoryPlaysLeavesTheSlotEmpty) {
  AddRecordsStory(Script);
  story->OpenSavePanel();
  SlotButton(0)->Click();
  EXPECT_FALSE(prefs->HasKey(SaveSlotKey(1)));
  EXPECT_EQ(SlotLabel(0), "01   空存档");
}

// A slot counts as occupied because its key exists, not because its value can be read. Broken JSON
// and a value stored as an integer both read as creation values, hence line index 0 and "第 1 句".
TEST_F(SavePanel, AnUnreadableSlotShowsAsOccupiedWithFallbacks) {
  AddRecordsStory(Script);
  prefs->SetString(SaveSlotKey(1), "{broken");
  prefs->SetInt(SaveSlotKey(2), 5);
  story->OpenLoadPanel();
  EXPECT_EQ(SlotLabel(0), "01   zu   未知节点   第 1 句");
  EXPECT_EQ(SlotLabel(1), "02   zu   未知节点   第 1 句");
  EXPECT_TRUE(SlotButton(0)->interactable);
}

// Paging and the pending action must work without these parts. With no slot container or popup,
// the test calls the click and confirm handlers itself, and the overwrite still goes through.
TEST_F(SavePanel, MissingPanelPartsAreSkipped) {
  AddRecordsStory(Script, [](TovalenRovuvuDE& s) {
    s.saveSlotContainer = nullptr;
    s.saveLoadTitleText = nullptr;
    s.saveNextButton = nullptr;
    s.confirmRoot = nullptr;
    s.confirmTitleText = nullptr;
  });
  StartGame("a");
  Put(1, {"a", 0, "", "", "", ""});
  story->OpenSavePanel();
  EXPECT_EQ(savePageText->text, "1 / 5");
  story->NextSavePage();
  EXPECT_EQ(savePageText->text, "2 / 5");
  story->OnSaveSlotClicked(1);
  EXPECT_EQ(story->pendingConfirmAction, ConfirmAction::SaveOverwrite);
  story->ConfirmPendingSaveLoad();
  EXPECT_EQ(ReadSaveRecord(Stored(SaveSlotKey(1))).playerName, "zu");
}

}  // namespace
}  // namespace tovalen
