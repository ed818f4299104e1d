// Overlays: panels that open over the current screen (the UI table's overlay rows: save
// and load, history, settings, gallery). An overlay is open exactly while its root's own
// active flag is set; the parents' state does not matter. Popups (the confirmation) are
// closed with them, each by its own close operation, but do not count as open.
#include "engine/core/element.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen {

bool TovalenRovuvuDE::AnyOverlayOpen() const {
  for (const UiRef& ref : UiTable) {
    const tv::Element* root = ref.role == UiRole::Overlay ? ref.Root(*this) : nullptr;
    if (root && root->activeSelf()) return true;
  }
  return false;
}

void TovalenRovuvuDE::CloseAllOverlays() {
  for (const UiRef& ref : UiTable) {
    if (ref.role == UiRole::Popup) (this->*ref.close)();
  }
  for (const UiRef& ref : UiTable) {
    tv::Element* root = ref.role == UiRole::Overlay ? ref.Root(*this) : nullptr;
    if (root) root->SetActive(false);
  }
}

void TovalenRovuvuDE::OpenSettingsPanel() {
  // Other overlays, the screen and the automatic modes stay as they are
  if (settingsRoot) settingsRoot->SetActive(true);
  BuildLanguageRow();
  RefreshSettingsLabels();
  RefreshComfortSettings();
}

}  // namespace tovalen
