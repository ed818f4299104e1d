// Saves: writing the current position into the preference store, restoring it, and the
// main menu's continue. Every write is committed to storage before the call returns, or
// handed to the store's writer thread, which commits it in order (engine/prefs/pref_store.hpp).
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "game/records/save_record.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

constexpr const char* FallbackStorySaveNotice = "存档失败：没有读取到剧情，不能存档";
constexpr const char* SaveNodeGoneNotice = "存档所在的剧情已不存在（游戏可能已更新），";

}  // namespace

void TovalenRovuvuDE::Save(std::string_view key) {
  if (!currentNode) return;
  // The fallback story stands in for a script that could not be read: a record of it would
  // replace the player's real progress
  if (playingFallbackStory) {
    if (key != AutoSaveKey) ShowRecordNotice(FallbackStorySaveNotice);
    return;
  }
  if (key == AutoSaveKey && (restoringSave || keepDamagedAutoSave)) return;
  tv::PrefStore* prefs = engine().prefs;
  if (!prefs) return;
  // The player saved again: the automatic save kept for recovery may now be replaced
  if (key != AutoSaveKey) keepDamagedAutoSave = false;
  VNSave save;
  save.nodeId = currentNode->nodeId;
  save.lineIndex = currentLineIndex;
  save.playerName = playerName;
  save.bgId = currentBgId;
  save.bgmId = currentBgmId;
  save.ambId = currentAmbId;
  save.variables = PlaythroughVariables();
  save.callStack = callStack;
  save.endingTitle = endingTitle;
  save.portraits = PortraitsForSave();
  prefs->SetString(key, WriteSaveRecord(save));
  WriteSlotExtras(key);
  // Device-wide variables go into the same commit, so a kill loses no more of them than
  // of the save itself
  if (persistentVariablesChanged) {
    prefs->SetString(PersistentVariablesKey, WriteStoryVariables(PersistentVariables()));
    persistentVariablesChanged = false;
  }
  CommitPrefs(*prefs);
}

VNSave TovalenRovuvuDE::ReadStoredSave(std::string_view key, bool* readable) {
  tv::PrefStore* prefs = engine().prefs;
  bool ok = true;
  VNSave save = prefs ? ReadSaveRecord(prefs->GetString(key), &ok) : VNSave{};
  if (!ok && damagedSavesReported.emplace(key).second) {
    engine().log.Warning("save record " + std::string(key) +
                         " is damaged and reads as the start of the story (docs/saves.md says how to recover it)");
  }
  if (readable) *readable = ok;
  return save;
}

StoryVariables TovalenRovuvuDE::PlaythroughVariables() const {
  StoryVariables out;
  for (const auto& [name, value] : variables) {
    if (!IsPersistentVariable(name)) out.emplace(name, value);
  }
  return out;
}

StoryVariables TovalenRovuvuDE::PersistentVariables() const {
  StoryVariables out;
  for (const auto& [name, value] : variables) {
    if (IsPersistentVariable(name)) out.emplace(name, value);
  }
  return out;
}

void TovalenRovuvuDE::BeginPlaythroughVariables(const StoryVariables& playthrough) {
  if (!persistentVariablesLoaded) {
    persistentVariablesLoaded = true;
    tv::PrefStore* prefs = engine().prefs;
    if (prefs && prefs->HasKey(PersistentVariablesKey)) {
      for (auto& [name, value] : ReadStoryVariables(prefs->GetString(PersistentVariablesKey))) {
        if (IsPersistentVariable(name)) variables.insert_or_assign(name, std::move(value));
      }
    }
  }
  std::erase_if(variables, [](const auto& entry) { return !IsPersistentVariable(entry.first); });
  for (const auto& [name, value] : playthrough) variables.insert_or_assign(name, value);
}

bool TovalenRovuvuDE::Load(std::string_view key) {
  tv::PrefStore* prefs = engine().prefs;
  if (!prefs || !prefs->HasKey(key)) return false;
  if (!isLoaded) LoadScript();

  // An unreadable value reads as a record with creation values: the first node, line 0.
  // A damaged automatic save is kept for recovery; loading a readable record replaces it.
  bool readable = true;
  const VNSave save = ReadStoredSave(key, &readable);
  // A node the story no longer has (a game update renamed or removed it) opens the story
  // start; the automatic save is kept as it was, as for a damaged one
  if (readable && !playingFallbackStory && !nodes.Contains(save.nodeId)) {
    if (!save.playerName.empty()) playerName = save.playerName;
    OpenStartForGoneSaveNode(key, save.nodeId);
    return true;
  }
  if (key == AutoSaveKey) keepDamagedAutoSave = !readable;
  else if (readable) keepDamagedAutoSave = false;
  if (!save.playerName.empty()) playerName = save.playerName;
  currentBgId = save.bgId;
  currentBgmId = save.bgmId;
  currentAmbId = save.ambId;
  BeginPlaythroughVariables(save.variables);
  callStack = save.callStack;
  endingTitle = save.endingTitle;

  // The lines shown on the way write no automatic save: it is written once the saved
  // stage is back, so it records that stage. The node starts at its first line as a
  // started node does, but without running its commands: the record holds their outcome
  restoringSave = true;
  EnterNode(save.nodeId);
  if (currentNode) {
    ShowCurrentLine();
    const int lastLine = std::max(static_cast<int>(currentNode->lines.size()) - 1, 0);
    currentLineIndex = std::clamp(save.lineIndex, 0, lastLine);
    ShowCurrentLine();

    // The saved stage wins over what the shown lines set; an empty background or music
    // stops nothing. What the player saw comes back: no ambience where the script had
    // stopped it (the shown lines may start one), and the portraits on screen
    if (!save.bgId.empty()) {
      currentBgId = save.bgId;
      ShowBackground(save.bgId);
    }
    if (!save.bgmId.empty()) PlayBgm(save.bgmId);
    if (!save.ambId.empty()) {
      PlayAmbience(save.ambId);
    } else {
      StopAmbience();
    }
    if (save.portraits) RestoreSavedPortraits(*save.portraits);
  }
  restoringSave = false;
  if (currentNode) Save(AutoSaveKey);
  // Rollback starts afresh at the loaded line
  rollback.Clear();
  if (currentNode) RecordRollbackPoint();
  return true;
}

void TovalenRovuvuDE::OpenStartForGoneSaveNode(std::string_view key, const std::string& savedNodeId) {
  const bool named = !goneSaveNodeId.empty() && nodes.Contains(goneSaveNodeId);
  const std::string target = named ? goneSaveNodeId : startNodeId;
  engine().log.Warning("save record " + std::string(key) + " is at node \"" + savedNodeId +
                       "\", which the story no longer has; it opens at \"" + target +
                       "\" and is kept until the player saves again (docs/saves.md)");
  keepDamagedAutoSave = true;
  // The saved stage belonged to the old place: the node's own lines set the stage
  currentBgId.clear();
  currentBgmId.clear();
  currentAmbId.clear();
  BeginNewPlaythrough();
  callStack.clear();
  endingTitle.clear();
  StartNode(target);
  std::string where = "已从故事开头开始";
  if (named && currentNode) {
    where = "已从“" + (currentNode->title.empty() ? currentNode->nodeId : currentNode->title) + "”开始";
  }
  ShowRecordNotice(SaveNodeGoneNotice + where);
}

void TovalenRovuvuDE::ContinueGame() {
  inMenu = false;
  ShowOnly(gameRoot);
  CloseAllOverlays();
  if (!Load(AutoSaveKey)) StartNewGame();
}

}  // namespace tovalen
