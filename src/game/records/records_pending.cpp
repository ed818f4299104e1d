// Progress-record operations whose subsystem is not built yet. Each body does nothing
// and returns a neutral value, so that playback's order of calls is fixed and the game
// links; the records builders move them into their own files here as they write them.
#include "game/story/story_component.hpp"

namespace tovalen {

// Saves
void TovalenRovuvuDE::Save(std::string_view key) {
  // Not built yet: write a VNSave of the current position under the key and commit the store
}
bool TovalenRovuvuDE::Load(std::string_view key) {
  // Not built yet: restore node, line, player name and stage from the key
  return false;
}
void TovalenRovuvuDE::ContinueGame() {
  // Not built yet: resume from the automatic save, or start a new game
}

// Save/load panel and confirmation
void TovalenRovuvuDE::OpenSavePanel() {
  // Not built yet: open the panel in save mode
}
void TovalenRovuvuDE::OpenLoadPanel() {
  // Not built yet: open the panel in load mode
}
void TovalenRovuvuDE::NextSavePage() {
  // Not built yet: turn to the next page of slots
}
void TovalenRovuvuDE::PrevSavePage() {
  // Not built yet: turn to the previous page of slots
}
void TovalenRovuvuDE::RefreshSaveLoadPanel() {
  // Not built yet: title, page label, page buttons and slot buttons
}
std::string TovalenRovuvuDE::GetSlotButtonLabel(int slot) {
  // Not built yet: the label of one slot
  return {};
}
void TovalenRovuvuDE::OnSaveSlotClicked(int slot) {
  // Not built yet: save at once, or ask for confirmation
}
void TovalenRovuvuDE::OpenConfirmPopup(int slot, ConfirmAction action) {
  // Not built yet: show the confirmation popup for the slot and action
}
void TovalenRovuvuDE::ConfirmPendingSaveLoad() {
  // Not built yet: carry out the pending action
}
void TovalenRovuvuDE::CancelPendingSaveLoad() {
  // Not built yet: drop the pending action
}
void TovalenRovuvuDE::CloseConfirmPopup() {
  // Not built yet: hide the popup and clear the pending action
}

// History
void TovalenRovuvuDE::AddHistory(const std::string& speaker, const std::string& body) {
  // Not built yet: append "speaker：body", keeping at most 120 entries
}
void TovalenRovuvuDE::OpenHistoryPanel() {
  // Not built yet: open the history panel on the newest page
}
void TovalenRovuvuDE::NextHistoryPage() {
  // Not built yet: turn to the next history page
}
void TovalenRovuvuDE::PrevHistoryPage() {
  // Not built yet: turn to the previous history page
}
void TovalenRovuvuDE::BuildHistoryPages() {
  // Not built yet: rebuild historyPages from history
}
void TovalenRovuvuDE::RefreshHistoryPanel() {
  // Not built yet: rebuild the pages and redraw the panel
}

}  // namespace tovalen
