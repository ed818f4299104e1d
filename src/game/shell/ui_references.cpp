// Filling the UI references by element name. A reference given with the scene is kept;
// only empty ones are looked up, in the order of the reference table.
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

void TovalenRovuvuDE::AutoFindUIReferences() {
  if (!canvas) canvas = engine().FindActiveComponent<tv::Canvas>();

  auto element = [this](tv::Handle<tv::Element>& ref, const char* name) {
    if (!ref) ref = FindElementByName(name);
  };
  auto component = [this]<class T>(tv::Handle<T>& ref, const char* name) {
    if (!ref) ref = FindComponentByName<T>(name);
  };
  // A container is the element's node, the parent of buttons built at run time
  auto container = element;

  element(introRoot, "IntroRoot_OneMinute");
  element(menuRoot, "MainMenuRoot");
  element(nameRoot, "NameInputRoot");
  element(gameRoot, "GameRoot");
  element(saveLoadRoot, "SaveLoadPopup");
  element(historyRoot, "HistoryPopup");
  element(settingsRoot, "SettingsPopup");
  element(galleryRoot, "CGGalleryRoot");
  element(endingRoot, "EndingRoot");
  element(privacyRoot, "PrivacyPolicyRoot");

  component(introTitleText, "IntroTitleText");
  component(introSubtitleText, "IntroSubtitleText");
  component(introProgressText, "IntroProgressText");
  component(introProgressFill, "IntroProgressFill");
  component(endingTitleText, "EndingTitleText");
  component(endingCreditsText, "EndingCreditsText");
  component(endingBackMenuButton, "Button_EndingBackMenu");

  component(backgroundImage, "BackgroundImage");
  component(leftPortrait, "Portrait_Left");
  component(centerPortrait, "Portrait_Center");
  component(rightPortrait, "Portrait_Right");
  component(nameText, "NameText");
  component(bodyText, "DialogueText");
  container(choiceContainer, "ChoiceContainer");
  component(choiceButtonTemplate, "ChoiceButtonTemplate");

  component(playerNameInput, "PlayerNameInput");
  component(nameInputErrorText, "NameInputErrorText");
  component(nameConfirmButton, "Button_NameConfirm");
  component(nameBackButton, "Button_NameBack");

  component(saveLoadTitleText, "SaveLoadTitle");
  component(saveLoadPageText, "SavePageText");
  container(saveSlotContainer, "SaveSlotGrid");
  component(savePrevButton, "Button_SavePrev");
  component(saveNextButton, "Button_SaveNext");
  component(saveLoadCloseButton, "Button_Close_SaveLoad");

  element(confirmRoot, "SaveLoadConfirmPopup");
  component(confirmTitleText, "ConfirmTitleText");
  component(confirmMessageText, "ConfirmMessageText");
  component(confirmYesButton, "Button_Confirm_SaveLoad_Yes");
  component(confirmNoButton, "Button_Confirm_SaveLoad_No");

  component(historyText, "HistoryText");
  component(historyPageText, "HistoryPageText");
  component(historyPrevButton, "Button_HistoryPrev");
  component(historyNextButton, "Button_HistoryNext");
  component(historyCloseButton, "Button_Close_History");
  component(settingsCloseButton, "Button_Close_Settings");

  component(privacyContentText, "PrivacyPolicyContentText");
  component(privacyAgreeButton, "Button_PrivacyAgree");
  component(privacyRejectButton, "Button_PrivacyReject");

  component(galleryDisplayImage, "CGGalleryImage");
  component(galleryTitleText, "CGGalleryTitleText");
  component(galleryPageText, "CGGalleryPageText");
  component(galleryPrevButton, "Button_CGPrev");
  component(galleryNextButton, "Button_CGNext");
  component(galleryCloseButton, "Button_CGClose");

  // The automatic and skip labels: the first label at or below the button, inactive
  // included; the buttons are looked up on every run, the labels taken only while empty
  auto buttonLabel = [this](tv::Handle<tv::Text>& ref, const char* buttonName) {
    tv::Button* button = FindComponentByName<tv::Button>(buttonName);
    if (!ref && button) ref = button->element()->GetComponentInChildren<tv::Text>(true);
  };
  buttonLabel(autoButtonText, "Button_Auto");
  buttonLabel(skipButtonText, "Button_Skip");
}

}  // namespace tovalen
