// Overlays: panels that open over the current screen (save and load, history, settings,
// gallery). An overlay is open exactly while its root's own active flag is set; the
// parents' state does not matter. The confirmation popup is closed with them but does
// not count as open.
#include "engine/core/element.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

bool TovalenRovuvuDE::AnyOverlayOpen() const {
  for (const tv::Element* root : {saveLoadRoot, historyRoot, settingsRoot, galleryRoot}) {
    if (root && root->activeSelf()) return true;
  }
  return false;
}

void TovalenRovuvuDE::CloseAllOverlays() {
  CloseConfirmPopup();
  for (tv::Element* root : {saveLoadRoot, historyRoot, settingsRoot, galleryRoot}) {
    if (root) root->SetActive(false);
  }
}

void TovalenRovuvuDE::OpenSettingsPanel() {
  // Other overlays, the screen and the automatic modes stay as they are
  if (settingsRoot) settingsRoot->SetActive(true);
  RefreshSettingsLabels();
  RefreshComfortSettings();
}

}  // namespace tovalen
