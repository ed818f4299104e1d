// Save-slot arithmetic and texts: keys, page counts, slot labels and confirmation texts.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   SaveSlotKey(7);                 // "TovalenRovuvuDE_Save_7"
//   SavePageCount(45, 10);          // 5
//   EmptySlotLabel(7);              // "07   空存档"
//
// Pure functions; the save/load panel (save_panel.cpp) shows what they build. Slot
// numbers in shown texts have at least two digits; keys use plain decimal.
#pragma once

#include <string>

#include "game/records/save_record.hpp"

namespace tovalen {

// The preference key of a numbered slot
std::string SaveSlotKey(int slot);
// The slot number as shown: at least two digits (1 -> "01", 100 -> "100")
std::string FormatSlotNumber(int slot);
// slotCount / slotsPerPage rounded up, at least 1; a page size below 1 counts as 1
int SavePageCount(int slotCount, int slotsPerPage);

// Slot button labels. The occupied label shows the record's player name, or
// currentPlayerName when the record's is empty, then nodeName (the record's node id when
// empty), or "未知节点" for an empty node id.
std::string EmptySlotLabel(int slot);
std::string OccupiedSlotLabel(int slot, const VNSave& save, const std::string& currentPlayerName,
                              const std::string& nodeName = {});

// Confirmation popup texts for an action (every action but SaveOverwrite gets the load texts)
std::string ConfirmTitle(ConfirmAction action);
std::string ConfirmMessage(ConfirmAction action, int slot);

}  // namespace tovalen
