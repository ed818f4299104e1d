// Wiring buttons to operations of the story component. Each button carries exactly one
// action attached in code: binding replaces earlier code-attached listeners and keeps
// the listeners that come with the scene description.
#include "engine/ui/button.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

struct NamedBinding {
  const char* name;
  TovalenRovuvuDE::Action action;
};

}  // namespace

void TovalenRovuvuDE::BindButtons() {
  using S = TovalenRovuvuDE;
  static constexpr NamedBinding ByName[] = {
      {"Button_Start", &S::StartNewGame},
      {"Button_NameConfirm", &S::ConfirmNameAndStart},
      {"Button_NameBack", &S::CancelNameInput},
      {"Button_Continue", &S::ContinueGame},
      {"Button_Load_Menu", &S::OpenLoadPanel},
      {"Button_CG_Menu", &S::OpenCgGallery},
      {"Button_Settings_Menu", &S::OpenSettingsPanel},
      {"Button_Settings_Game", &S::OpenSettingsPanel},
      {"Button_Privacy_Menu", &S::OpenPrivacyPolicyPanel},
      {"Button_Privacy_Settings", &S::OpenPrivacyPolicyPanel},
      {"Button_Quit", &S::QuitGame},
      {"Button_Menu", &S::ShowMainMenu},
      {"Button_EndingBackMenu", &S::FinishEndingAndReturnMenu},
      {"Button_Auto", &S::ToggleAuto},
      {"Button_Skip", &S::ToggleSkip},
      {"Button_SavePopup", &S::OpenSavePanel},
      {"Button_LoadPopup", &S::OpenLoadPanel},
      {"Button_History", &S::OpenHistoryPanel},
      {"Button_Close_SaveLoad", &S::CloseAllOverlays},
      {"Button_HistoryPrev", &S::PrevHistoryPage},
      {"Button_HistoryNext", &S::NextHistoryPage},
      {"Button_Close_History", &S::CloseAllOverlays},
      {"Button_Close_Settings", &S::CloseAllOverlays},
      {"Button_SavePrev", &S::PrevSavePage},
      {"Button_SaveNext", &S::NextSavePage},
      {"Button_Confirm_SaveLoad_Yes", &S::ConfirmPendingSaveLoad},
      {"Button_Confirm_SaveLoad_No", &S::CancelPendingSaveLoad},
      {"Button_TextFaster", &S::FasterText},
      {"Button_TextSlower", &S::SlowerText},
  };
  for (const NamedBinding& b : ByName) Bind(b.name, b.action);

  const std::pair<tv::Button*, Action> byReference[] = {
      {nameConfirmButton, &S::ConfirmNameAndStart},
      {nameBackButton, &S::CancelNameInput},
      {savePrevButton, &S::PrevSavePage},
      {saveNextButton, &S::NextSavePage},
      {saveLoadCloseButton, &S::CloseAllOverlays},
      {historyPrevButton, &S::PrevHistoryPage},
      {historyNextButton, &S::NextHistoryPage},
      {historyCloseButton, &S::CloseAllOverlays},
      {settingsCloseButton, &S::CloseAllOverlays},
      {galleryPrevButton, &S::PrevCg},
      {galleryNextButton, &S::NextCg},
      {galleryCloseButton, &S::CloseCgGallery},
      {endingBackMenuButton, &S::FinishEndingAndReturnMenu},
      {confirmYesButton, &S::ConfirmPendingSaveLoad},
      {confirmNoButton, &S::CancelPendingSaveLoad},
      {privacyAgreeButton, &S::AcceptPrivacyPolicy},
      {privacyRejectButton, &S::RejectPrivacyPolicy},
  };
  for (const auto& [button, action] : byReference) BindButton(button, action);
  BindVolumeButtons();
  BindComfortButtons();
}

void TovalenRovuvuDE::Bind(const std::string& name, Action action) {
  BindButton(FindComponentByName<tv::Button>(name), action);
}

void TovalenRovuvuDE::BindButton(tv::Button* button, Action action) {
  if (!button || !action) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(*this, [action](TovalenRovuvuDE& story) { (story.*action)(); });
}

}  // namespace tovalen
