// Name entry before a new game: the proposed name (remembered, current or default), the
// check of the confirmed name (Unicode white space trimmed, cut to the limit in UTF-16
// units without splitting a surrogate pair), remembering it, and starting the story.
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr const char* EmptyNameMessage = "名字不能为空。";

}  // namespace

void TovalenRovuvuDE::StartNewGame() {
  if (askNameBeforeNewGame) {
    OpenNamePanel();
  } else {
    BeginNewGameAfterName();
  }
}

void TovalenRovuvuDE::OpenNamePanel() {
  if (!nameRoot) {
    BeginNewGameAfterName();
    return;
  }
  inMenu = true;
  CloseAllOverlays();
  ShowOnly(nameRoot);

  const std::string proposed = ProposedPlayerName();
  if (playerNameInput) {
    playerNameInput->characterLimit = std::max(maxPlayerNameLength, 1);
    playerNameInput->SetText(proposed);
    // Keyboard focus; opens the on-screen keyboard on a phone
    playerNameInput->ActivateInputField();
  }
  if (nameInputErrorText) nameInputErrorText->text.clear();
}

std::string TovalenRovuvuDE::ProposedPlayerName() {
  std::string proposed = playerName;
  tv::PrefStore* prefs = engine().prefs;
  if (saveLastPlayerName && prefs && prefs->HasKey(LastPlayerNameKey)) {
    proposed = prefs->GetString(LastPlayerNameKey);
  }
  if (tv::text::TrimUnicodeView(proposed).empty()) proposed = defaultPlayerName;
  return proposed;
}

void TovalenRovuvuDE::ConfirmNameAndStart() {
  std::string name = tv::text::TrimUnicode(playerNameInput ? playerNameInput->text : playerName);
  int limit = std::max(maxPlayerNameLength, 1);
  if (tv::text::Utf16Length(name) > limit) name = tv::text::Utf16Prefix(name, limit);
  // A cut that would split the first character's surrogate pair leaves nothing: that
  // is an empty name too, never a game started without a name
  if (name.empty()) {
    if (nameInputErrorText) nameInputErrorText->text = EmptyNameMessage;
    return;
  }
  playerName = name;
  if (saveLastPlayerName) {
    if (tv::PrefStore* prefs = engine().prefs) {
      prefs->SetString(LastPlayerNameKey, name);
      CommitPrefs(*prefs);
    }
  }
  BeginNewGameAfterName();
}

void TovalenRovuvuDE::CancelNameInput() { ShowMainMenu(); }

void TovalenRovuvuDE::BeginNewGameAfterName() {
  if (!isLoaded) LoadScript();
  // The player chose to start over: a damaged automatic save may now be replaced
  keepDamagedAutoSave = false;
  inMenu = false;
  ShowOnly(gameRoot);
  CloseAllOverlays();
  if (!defaultGameBgmId.empty()) PlayBgm(defaultGameBgmId);
  BeginNewPlaythrough();
  StartNode(startNodeId);
  TryShowTapTapInterstitialOnFirstGameScreen();
}

void TovalenRovuvuDE::BeginNewPlaythrough() {
  rollback.Clear();  // never back into an earlier playthrough
  BeginPlaythroughVariables(newGameVariables);
  callStack.clear();
  endingTitle.clear();
}

}  // namespace tovalen
