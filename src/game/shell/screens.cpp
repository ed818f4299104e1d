// The screens (the UI table's screen rows: intro, main menu, name entry, game, ending),
// switching between them, the main menu and quitting. inMenu is set on every screen but
// the game screen.
#include "engine/core/engine.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen {

void TovalenRovuvuDE::ShowOnly(tv::Element* root) {
  for (const UiRef& ref : UiTable) {
    tv::Element* screen = ref.role == UiRole::Screen ? ref.Root(*this) : nullptr;
    if (screen) screen->SetActive(screen == root);
  }
  // Name entry keeps open overlays as they are; every other switch closes them
  if (!root || root != nameRoot) CloseAllOverlays();
}

void TovalenRovuvuDE::ShowMainMenu() {
  inMenu = true;
  SetAuto(false);
  SetSkip(false);
  CloseAllOverlays();
  PlayBgm(mainMenuBgmId);
  StopAmbience();
  ShowOnly(menuRoot);
  EnsurePrivacyMenuButton();
  // The gallery's menu button is otherwise made only when the gallery opens, which
  // only that button does
  EnsureGalleryMenuButton();
  TryShowTapTapInterstitialOnFirstGameScreen();
}

void TovalenRovuvuDE::QuitGame() {
  // Nothing to save: the automatic save is current after every shown line
  engine().RequestQuit();
}

}  // namespace tovalen
