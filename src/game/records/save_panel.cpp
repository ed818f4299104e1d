// The save/load panel: slot pages, slot labels and buttons, and the confirmation popup
// for overwriting and loading.
#include <algorithm>

#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/records/save_slots.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

// Without a store each slot counts as empty: labels say so, and load mode offers nothing to click.
bool HasSlot(tv::PrefStore* prefs, int slot) { return prefs && prefs->HasKey(SaveSlotKey(slot)); }

}  // namespace

void TovalenRovuvuDE::OpenSavePanel() {
  AutoFindUIReferences();
  CaptureSlotPicture();  // before the panel covers the screen
  savePanelModeSave = true;
  savePage = 0;
  // Drops a confirmation left from an earlier visit, so that confirming can't act on a slot picked
  // in the other mode.
  CloseConfirmPopup();
  if (saveLoadRoot) saveLoadRoot->SetActive(true);
  RefreshSaveLoadPanel();
}

void TovalenRovuvuDE::OpenLoadPanel() {
  AutoFindUIReferences();
  savePanelModeSave = false;
  savePage = 0;
  CloseConfirmPopup();
  if (saveLoadRoot) saveLoadRoot->SetActive(true);
  RefreshSaveLoadPanel();
}

void TovalenRovuvuDE::NextSavePage() {
  // The index counts from 0: with 45 slots at 10 a page there are 5 pages, and turning on from
  // page 4 stays at 4.
  savePage = std::max(std::min(savePage + 1, SavePageCount(saveSlotCount, saveSlotsPerPage) - 1), 0);
  RefreshSaveLoadPanel();
}

void TovalenRovuvuDE::PrevSavePage() {
  savePage = std::max(savePage - 1, 0);
  RefreshSaveLoadPanel();
}

// Redraws from savePage and savePanelModeSave without clamping the page: the methods that set
// savePage keep it in range, and new code that sets it must do so too.
void TovalenRovuvuDE::RefreshSaveLoadPanel() {
  const int pages = SavePageCount(saveSlotCount, saveSlotsPerPage);
  if (saveLoadTitleText) saveLoadTitleText->text = savePanelModeSave ? "存档" : "读档";
  if (saveLoadPageText) saveLoadPageText->text = std::to_string(savePage + 1) + " / " + std::to_string(pages);
  if (savePrevButton) savePrevButton->interactable = savePage > 0;
  if (saveNextButton) saveNextButton->interactable = savePage < pages - 1;
  if (!saveSlotContainer) return;

  tv::PrefStore* prefs = engine().prefs;
  // A copy: activating a slot runs its components' enable steps, which may touch the tree
  const std::vector<tv::Element*> children = saveSlotContainer->children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    tv::Element* child = children[i];
    // Slots count from 1 and follow the order of the container's children: on page index 2 with 10
    // a page, child 3 is slot 24. The container should hold saveSlotsPerPage children, as extra
    // ones would repeat slots of the next page.
    const int slot = savePage * saveSlotsPerPage + static_cast<int>(i) + 1;
    // Hides the spare buttons of a last page that isn't full: with 45 slots at 10 a page, 46 to 50
    // disappear.
    child->SetActive(slot <= saveSlotCount);
    if (auto* label = child->GetComponentInChildren<tv::Text>(true)) label->text = GetSlotButtonLabel(slot);
    ShowSlotExtras(child, slot);
    if (auto* button = child->GetComponent<tv::Button>()) {
      // Rewired on every refresh: the same button stands for another slot on each page
      button->onClick.RemoveAllListeners();
      // The slot is captured by value, while save or load mode is read at the click.
      button->onClick.AddListener(*this, [slot](TovalenRovuvuDE& story) { story.OnSaveSlotClicked(slot); });
      button->interactable = savePanelModeSave || HasSlot(prefs, slot);
    }
  }
}

std::string TovalenRovuvuDE::GetSlotButtonLabel(int slot) {
  tv::PrefStore* prefs = engine().prefs;
  if (!HasSlot(prefs, slot)) return EmptySlotLabel(slot);
  const VNSave save = ReadStoredSave(SaveSlotKey(slot));
  // A node's title reads better than its id; a node gone from the script shows its id
  std::string nodeName;
  if (saveSlotShowsNodeTitle && !save.nodeId.empty()) {
    if (const VNNode* node = nodes.Find(save.nodeId)) nodeName = node->title;
  }
  return OccupiedSlotLabel(slot, save, playerName, nodeName);
}

// Asks the store again instead of relying on how the button was last drawn. Only an empty slot in
// save mode is acted on at once; an empty slot in load mode does nothing.
void TovalenRovuvuDE::OnSaveSlotClicked(int slot) {
  const bool occupied = HasSlot(engine().prefs, slot);
  if (savePanelModeSave) {
    if (occupied) {
      OpenConfirmPopup(slot, ConfirmAction::SaveOverwrite);
    } else {
      Save(SaveSlotKey(slot));
      RefreshSaveLoadPanel();
    }
  } else if (occupied) {
    OpenConfirmPopup(slot, ConfirmAction::Load);
  }
}

void TovalenRovuvuDE::OpenConfirmPopup(int slot, ConfirmAction action) {
  pendingConfirmSlot = slot;
  pendingConfirmAction = action;
  if (confirmTitleText) confirmTitleText->text = ConfirmTitle(action);
  if (confirmMessageText) confirmMessageText->text = ConfirmMessage(action, slot);
  if (confirmRoot) confirmRoot->SetActive(true);
}

void TovalenRovuvuDE::ConfirmPendingSaveLoad() {
  // Also stops a second confirm, since the first one has already cleared the slot and action.
  if (pendingConfirmSlot <= 0 || pendingConfirmAction == ConfirmAction::None) {
    CloseConfirmPopup();
    return;
  }
  // Both are copied before CloseConfirmPopup resets the fields; read afterwards they would be slot
  // -1 and None.
  const std::string key = SaveSlotKey(pendingConfirmSlot);
  const ConfirmAction action = pendingConfirmAction;
  CloseConfirmPopup();
  if (action == ConfirmAction::Load) {
    // When Load returns false the panel stays open and the screen behind it is unchanged.
    if (Load(key)) {
      CloseAllOverlays();
      inMenu = false;
      ShowOnly(gameRoot);
    }
  } else if (action == ConfirmAction::SaveOverwrite) {
    Save(key);
    RefreshSaveLoadPanel();
  }
}

void TovalenRovuvuDE::CancelPendingSaveLoad() { CloseConfirmPopup(); }

// Slot -1 with None means nothing is pending. Both are reset even when there is no popup to hide.
void TovalenRovuvuDE::CloseConfirmPopup() {
  pendingConfirmAction = ConfirmAction::None;
  pendingConfirmSlot = -1;
  if (confirmRoot) confirmRoot->SetActive(false);
}

}  // namespace tovalen
