/*
 * Turns slot numbers and records into store keys, page counts and shown texts, keeping no state.
 * SaveSlotKey's result is what saves are stored under, so building it differently would leave
 * existing saves unfound, while the other texts are only shown. Labels and confirmation messages
 * both take their number from FormatSlotNumber, so they name a slot alike.
 */
#include "game/records/save_slots.hpp"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "game/story/story_component.hpp"

namespace tovalen {

std::string SaveSlotKey(int slot) {
  std::string key(TovalenRovuvuDE::SavePrefix);
  key += std::to_string(slot);
  return key;
}

std::string FormatSlotNumber(int slot) {
  // An int needs at most 11 characters and the terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", slot);
  return buf;
}

int SavePageCount(int slotCount, int slotsPerPage) {
  // A page size of 0 would divide by zero; the designer's range starts at 4 anyway
  int perPage = slotsPerPage < 1 ? 1 : slotsPerPage;
  // Divides as floats so that a part-filled page counts: 45 / 10 is 4.5, giving 5.
  int pages = static_cast<int>(std::ceil(static_cast<float>(slotCount) / static_cast<float>(perPage)));
  return pages < 1 ? 1 : pages;
}

std::string EmptySlotLabel(int slot) { return FormatSlotNumber(slot) + "   空存档"; }

std::string OccupiedSlotLabel(int slot, const VNSave& save, const std::string& currentPlayerName,
                              const std::string& nodeName) {
  const std::string& name = save.playerName.empty() ? currentPlayerName : save.playerName;
  const std::string node = !nodeName.empty() ? nodeName : save.nodeId.empty() ? std::string("未知节点") : save.nodeId;
  // 64-bit: a stored index of INT_MAX still shows its successor
  long long lineNumber = static_cast<long long>(save.lineIndex) + 1;
  // Lines are shown from 1: lineIndex 3 reads "第 4 句".
  return FormatSlotNumber(slot) + "   " + name + "   " + node + "   第 " + std::to_string(lineNumber) + " 句";
}

std::string ConfirmTitle(ConfirmAction action) {
  return action == ConfirmAction::SaveOverwrite ? "确认覆盖" : "确认读档";
}

std::string ConfirmMessage(ConfirmAction action, int slot) {
  if (action == ConfirmAction::SaveOverwrite) {
    return "存档位 " + FormatSlotNumber(slot) + " 已有记录。\n是否覆盖这个存档？";
  }
  return "是否读取存档位 " + FormatSlotNumber(slot) + "？\n当前未保存的进度会丢失。";
}

}  // namespace tovalen
