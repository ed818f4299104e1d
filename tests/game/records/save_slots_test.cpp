/*
 * Compares the preference keys, slot numbers, page counts, labels and confirmation texts of the
 * save slots with literal values, calling the functions directly without a running story or a
 * store.
 */
#include "game/records/save_slots.hpp"

#include <gtest/gtest.h>

#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

// Stored files rely on these texts: a changed key loses every player's saves
TEST(SaveSlots, PreferenceKeys) {
  EXPECT_EQ(TovalenRovuvuDE::SavePrefix, "TovalenRovuvuDE_Save_");
  EXPECT_EQ(TovalenRovuvuDE::AutoSaveKey, "TovalenRovuvuDE_AutoSave");
  EXPECT_EQ(TovalenRovuvuDE::LastPlayerNameKey, "TovalenRovuvuDE_LastPlayerName");
  EXPECT_EQ(TovalenRovuvuDE::PrivacyConsentKey, "TovalenRovuvuDE_PrivacyConsent_20260707_AndroidGate_v2");
}

// The two forms must not be mixed: slot 7 is stored under a key ending in 7 but shown as 07, and a
// padded key would miss existing saves. Two digits are a minimum, so 100 keeps three.
TEST(SaveSlots, KeysArePlainDecimalAndShownNumbersHaveTwoDigits) {
  struct Case {
    int slot;
    const char* key;
    const char* shown;
  };
  const Case cases[] = {
      {1, "TovalenRovuvuDE_Save_1", "01"},
      {7, "TovalenRovuvuDE_Save_7", "07"},
      {10, "TovalenRovuvuDE_Save_10", "10"},
      {50, "TovalenRovuvuDE_Save_50", "50"},
      {100, "TovalenRovuvuDE_Save_100", "100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveSlotKey(c.slot), c.key);
    EXPECT_EQ(FormatSlotNumber(c.slot), c.shown);
  }
}

// 41 slots at 10 per page need a fifth page for the last one. Zero or negative slot counts still
// give one page, and a page size of 0 counts as 1, so 10 slots give 10 pages.
TEST(SaveSlots, PageCountRoundsUpAndIsAtLeastOne) {
  struct Case {
    int slots, perPage, pages;
  };
  const Case cases[] = {
      {50, 10, 5}, {45, 10, 5}, {41, 10, 5}, {51, 10, 6}, {1, 10, 1},
      {100, 4, 25}, {7, 20, 1}, {0, 10, 1}, {-5, 10, 1}, {10, 0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SavePageCount(c.slots, c.perPage), c.pages) << c.slots << "/" << c.perPage;
  }
}

TEST(SaveSlots, Labels) {
  EXPECT_EQ(EmptySlotLabel(7), "07   空存档");
  // The last argument stands in only for an empty saved name. The shown line number is the stored
  // index plus one.
  EXPECT_EQ(OccupiedSlotLabel(12, {"chapter_01", 0, "阿青", "", "", ""}, "zu"), "12   阿青   chapter_01   第 1 句");
  EXPECT_EQ(OccupiedSlotLabel(3, {"", 4, "", "", "", ""}, "zu"), "03   zu   未知节点   第 5 句");
  // Adding one to the largest int must not overflow, so the sum needs a wider type.
  EXPECT_EQ(OccupiedSlotLabel(3, {"a", 2147483647, "x", "", "", ""}, "zu"), "03   x   a   第 2147483648 句");
}

TEST(SaveSlots, ConfirmTexts) {
  EXPECT_EQ(ConfirmTitle(ConfirmAction::SaveOverwrite), "确认覆盖");
  EXPECT_EQ(ConfirmTitle(ConfirmAction::Load), "确认读档");
  EXPECT_EQ(ConfirmTitle(ConfirmAction::None), "确认读档");
  EXPECT_EQ(ConfirmMessage(ConfirmAction::SaveOverwrite, 7), "存档位 07 已有记录。\n是否覆盖这个存档？");
  EXPECT_EQ(ConfirmMessage(ConfirmAction::Load, 50), "是否读取存档位 50？\n当前未保存的进度会丢失。");
}

}  // namespace
}  // namespace tovalen
