/*
 * Ties the story component to scene files through one registration call. Registration hands the
 * engine a settings function, which fills the component's fields from a settings reader, and a
 * table that maps names to member functions. Plain fields are read in groups with TV_READ_FIELDS,
 * lists go through ReadList with one of the small row readers, and the UI references come last,
 * from UiTable. Nothing is kept here between calls: what is read goes straight into the component
 * or into the list row at hand.
 */
#include "game/story/story_settings.hpp"

#include <utility>
#include <variant>

#include "engine/audio/audio_source.hpp"
#include "engine/scene_file/component_registry.hpp"
#include "engine/scene_file/settings_reader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/shell/ui_table.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

// Both the type and its methods are registered under this one spelling. Scene files name the
// component by it, so another string here would no longer match the scenes already written.
constexpr const char* TypeName = "TovalenRovuvuDE";

// Fills one row of backgroundEntries. The row readers share one shape, a reader and the entry to
// fill, because ApplySettings passes them to ReadList as its last argument.
void ReadBackground(tv::scene::SettingsReader& r, BackgroundEntry& e) {
  TV_READ_FIELDS(r, e, backgroundId, resourcePath, keywords, sprite);
}

// Fills one row of portraitEntries. A member added to the entry type must be named here too, or a
// scene file has no way to set it; the same goes for the other row readers.
void ReadPortrait(tv::scene::SettingsReader& r, PortraitEntry& e) {
  TV_READ_FIELDS(r, e, characterId, resourcePath, sprite, expression);
}

// scriptLine is not read, so a row from the scene keeps its creation value 0, while a row made
// from @CHAR carries its line in the script.
void ReadCharacter(tv::scene::SettingsReader& r, CharacterEntry& e) {
  TV_READ_FIELDS(r, e, characterId, displayName, color, portraitId);
}

void ReadLanguageFont(tv::scene::SettingsReader& r, LanguageFontEntry& e) { TV_READ_FIELDS(r, e, language, families); }

// Fills the rows of bgmEntries, the one list in these settings made of AudioEntry.
void ReadAudio(tv::scene::SettingsReader& r, AudioEntry& e) {
  TV_READ_FIELDS(r, e, audioId, resourcePath, clip);
}

void ReadSceneMusicRule(tv::scene::SettingsReader& r, SceneMusicRule& e) {
  TV_READ_FIELDS(r, e, backgroundId, keywords, bgmId, ambienceId);
}

void ReadCg(tv::scene::SettingsReader& r, CGEntry& e) {
  TV_READ_FIELDS(r, e, cgId, title, resourcePath);
}

void ReadDisclosure(tv::scene::SettingsReader& r, ThirdPartySdkDisclosureEntry& e) {
  TV_READ_FIELDS(r, e, enabled, sdkName, developerName, purpose, usageScene, permissionDescription,
                 personalInfoTypesAndMethods, privacyPolicyUrl, frequencyAndTiming);
}

void ReadChecklistItem(tv::scene::SettingsReader& r, PrivacyReviewChecklistItem& e) {
  TV_READ_FIELDS(r, e, isReady, itemName, description);
}

// Runs for a component of the registered type, which is what makes the unchecked downcast valid:
// this function is registered only together with TovalenRovuvuDE. It only stores values. No
// setting read here decides whether another one is read, so a list or number is taken in even when
// the switch of its feature is off.
void ApplySettings(tv::Component& component, tv::scene::SettingsReader& r) {
  auto& s = static_cast<TovalenRovuvuDE&>(component);

  // 【剧情导入】
  TV_READ_FIELDS(r, s, scriptAsset, streamingAssetsFileName, startNodeId, loadScriptOnAwake, goneSaveNodeId);

  // 【玩家名】
  TV_READ_FIELDS(r, s, playerName, playerNameToken, replacePlayerName, playerNameInChoices);

  // 【开局命名环节】
  TV_READ_FIELDS(r, s, askNameBeforeNewGame, defaultPlayerName, maxPlayerNameLength, saveLastPlayerName);

  // 【文本显示】
  TV_READ_FIELDS(r, s, useTypewriter, typewriterInterval, clickAnywhereToAdvance, ignoreButtonClickForAdvance,
                 keyboardConfirmsDialogs);
  TV_READ_FIELDS(r, s, narratorName, choiceName, choicePrompt, choiceLineShowsItsText,
                 hideTextBoxDuringBackgroundTransitions);

  // 【自动播放 / 快进】
  TV_READ_FIELDS(r, s, enableAutoPlay, autoPlayDelay, enableSkip, skipDelay, choicesWaitForPick, skipSeenOnly);

  // 【安卓手机适配】
  TV_READ_FIELDS(r, s, mobileTouchMode, applySafeAreaOnMobile, lockLandscapeOnMobile, ignoreMultiTouchForAdvance);

  // 【片头 / 片尾】
  TV_READ_FIELDS(r, s, playIntroOnLaunch, introDuration, allowSkipIntro, playEndingAfterStory, endingDuration,
                 endingCreditsFromTop, endingInputGraceSeconds);

  // 【BGM 音乐】
  TV_READ_FIELDS(r, s, enableBgm, bgmVolume, ambienceVolume, sfxVolume, voiceVolume, introBgmId, mainMenuBgmId,
                 defaultGameBgmId, endingBgmId);
  // A list's key is a string written by hand, here equal to the member's name. Renaming the member
  // does not rename the key, so a rename must keep the string or change the scene files with it.
  // The template argument must be the list's element type, since the row reader takes a reference
  // to it.
  r.ReadList<AudioEntry>("bgmEntries", s.bgmEntries, ReadAudio);
  r.ReadList<SceneMusicRule>("sceneMusicRules", s.sceneMusicRules, ReadSceneMusicRule);
  TV_READ_FIELDS(r, s, bgmSource, ambienceSource, sfxSource, voiceSource);

  // TapTap Interstitial Ads
  TV_READ_FIELDS(r, s, enableTapTapInterstitialAds, tapTapInterstitialAds, showTapTapAdOnFirstGameScreen,
                 firstGameScreenAdTriggerId, firstGameScreenAdRetrySeconds);

  // 【隐私政策 / 合规】
  TV_READ_FIELDS(r, s, requirePrivacyConsent, forcePrivacyConsentRequired, showPrivacyConsentEveryEditorPlay,
                 useAndroidNativePrivacyGate, privacyPolicyAsset, thirdPartySdkDisclosureAsset);

  // Privacy Inspector Disclosure
  TV_READ_FIELDS(r, s, privacyReviewInspectorNote, showInspectorDisclosureInPrivacyPanel, showPrivacyReviewHeader,
                 privacyPolicyUpdateDate, privacyPolicyEffectiveDate, privacyContact, privacyStorageRegion,
                 projectSideCollectsPersonalInfo, projectSideRequestsSensitivePermissions, crossBorderTransfer,
                 adsInitializeOnlyAfterConsent);
  // Each row of the disclosure list is read by ReadDisclosure. The list stands beside
  // thirdPartySdkDisclosureAsset above, and reading one does not replace the other.
  r.ReadList<ThirdPartySdkDisclosureEntry>("thirdPartySdkInspectorDisclosures", s.thirdPartySdkInspectorDisclosures,
                                           ReadDisclosure);
  r.ReadList<PrivacyReviewChecklistItem>("privacyInspectorChecklist", s.privacyInspectorChecklist,
                                         ReadChecklistItem);
  TV_READ_FIELDS(r, s, adSdkProductName, adSdkPackageName, adSdkDeveloperName, adSdkPrivacyPolicyUrl,
                 privacySettingsPanelName);

  // 【过渡 / 淡入淡出】
  TV_READ_FIELDS(r, s, backgroundFadeSeconds, portraitFadeSeconds, screenFadeSeconds, musicFadeSeconds);

  // 【玩家便利】
  TV_READ_FIELDS(r, s, enableQuickSave, enableHideTextBox, showClickToContinue, enableRollback, rollbackLineCount,
                 rollbackFixesChoices, enableKeyboardFocus, showSlotPictures,
                 askBeforeLeaving, textSizePercent, readLinesAloud);

  // 【语言】
  TV_READ_FIELDS(r, s, sourceLanguage, defaultLanguage, translatePrivacyTexts);
  r.ReadList<LanguageFontEntry>("languageFonts", s.languageFonts, ReadLanguageFont);

  // 【存档设置】
  TV_READ_FIELDS(r, s, saveSlotCount, saveSlotsPerPage, saveSlotShowsNodeTitle);

  // 【历史记录分页】
  TV_READ_FIELDS(r, s, historyItemsPerPage, historyCharsPerPage, historyRecordsChoices);

  // 【立绘设置】
  TV_READ_FIELDS(r, s, autoLoadPortraitsFromResources, keepPortraitsAcrossNodes);
  // Read whether or not autoLoadPortraitsFromResources is on: the flag and the rows are both
  // stored, and no choice between them is made here.
  r.ReadList<PortraitEntry>("portraitEntries", s.portraitEntries, ReadPortrait);

  // 【角色】
  r.ReadList<CharacterEntry>("characterEntries", s.characterEntries, ReadCharacter);

  // 【背景设置】
  TV_READ_FIELDS(r, s, autoLoadBackgroundsFromResources);
  r.ReadList<BackgroundEntry>("backgroundEntries", s.backgroundEntries, ReadBackground);

  // 【CG 鉴赏】
  TV_READ_FIELDS(r, s, enableCgGallery, showGalleryHint);
  // useDefaultCgData is read after the list and does not clear or fill it here, so cgEntries holds
  // just what the reader put in it.
  r.ReadList<CGEntry>("cgEntries", s.cgEntries, ReadCg);
  TV_READ_FIELDS(r, s, useDefaultCgData);

  // The UI references of every group, each under its field's name (shell/ui_table.hpp)
  for (const UiRef& ref : UiTable) {
    // A row of UiTable holds a pointer to a member, and the members differ in type, so it is kept
    // in a variant. The generic lambda is compiled once for each alternative and r.Read gets the
    // field with its real type; a new alternative therefore needs a Read that accepts it. A
    // reference added to UiTable is read here with no further change.
    std::visit([&](auto member) { r.Read(ref.field, s.*member); }, ref.member);
  }
}

// Parameterless operations a scene's button may call by name
constexpr std::pair<const char*, TovalenRovuvuDE::Action> Methods[] = {
    // story/
    {"LoadScript", &TovalenRovuvuDE::LoadScript},
    {"ShowCurrentLine", &TovalenRovuvuDE::ShowCurrentLine},
    {"Next", &TovalenRovuvuDE::Next},
    {"ClearChoices", &TovalenRovuvuDE::ClearChoices},
    {"FinishTypingImmediately", &TovalenRovuvuDE::FinishTypingImmediately},
    {"ToggleAuto", &TovalenRovuvuDE::ToggleAuto},
    {"RestartAuto", &TovalenRovuvuDE::RestartAuto},
    {"StopAuto", &TovalenRovuvuDE::StopAuto},
    {"ToggleSkip", &TovalenRovuvuDE::ToggleSkip},
    // stage/
    {"ClearCharacters", &TovalenRovuvuDE::ClearCharacters},
    {"StopBgm", &TovalenRovuvuDE::StopBgm},
    {"StopAmbience", &TovalenRovuvuDE::StopAmbience},
    {"OpenCgGallery", &TovalenRovuvuDE::OpenCgGallery},
    {"CloseCgGallery", &TovalenRovuvuDE::CloseCgGallery},
    {"PrevCg", &TovalenRovuvuDE::PrevCg},
    {"NextCg", &TovalenRovuvuDE::NextCg},
    // records/
    {"ContinueGame", &TovalenRovuvuDE::ContinueGame},
    {"OpenSavePanel", &TovalenRovuvuDE::OpenSavePanel},
    {"OpenLoadPanel", &TovalenRovuvuDE::OpenLoadPanel},
    {"NextSavePage", &TovalenRovuvuDE::NextSavePage},
    {"PrevSavePage", &TovalenRovuvuDE::PrevSavePage},
    {"ConfirmPendingSaveLoad", &TovalenRovuvuDE::ConfirmPendingSaveLoad},
    {"CancelPendingSaveLoad", &TovalenRovuvuDE::CancelPendingSaveLoad},
    {"CloseConfirmPopup", &TovalenRovuvuDE::CloseConfirmPopup},
    {"OpenHistoryPanel", &TovalenRovuvuDE::OpenHistoryPanel},
    {"NextHistoryPage", &TovalenRovuvuDE::NextHistoryPage},
    {"PrevHistoryPage", &TovalenRovuvuDE::PrevHistoryPage},
    // shell/
    {"ShowMainMenu", &TovalenRovuvuDE::ShowMainMenu},
    {"QuitGame", &TovalenRovuvuDE::QuitGame},
    {"CloseAllOverlays", &TovalenRovuvuDE::CloseAllOverlays},
    {"OpenSettingsPanel", &TovalenRovuvuDE::OpenSettingsPanel},
    {"FasterText", &TovalenRovuvuDE::FasterText},
    {"SlowerText", &TovalenRovuvuDE::SlowerText},
    {"QuickSave", &TovalenRovuvuDE::QuickSave},
    {"QuickLoad", &TovalenRovuvuDE::QuickLoad},
    {"HideTextBox", &TovalenRovuvuDE::HideTextBox},
    {"StartNewGame", &TovalenRovuvuDE::StartNewGame},
    {"OpenNamePanel", &TovalenRovuvuDE::OpenNamePanel},
    {"ConfirmNameAndStart", &TovalenRovuvuDE::ConfirmNameAndStart},
    {"CancelNameInput", &TovalenRovuvuDE::CancelNameInput},
    {"BeginNewGameAfterName", &TovalenRovuvuDE::BeginNewGameAfterName},
    {"ShowIntro", &TovalenRovuvuDE::ShowIntro},
    {"FinishIntro", &TovalenRovuvuDE::FinishIntro},
    {"ShowEnding", &TovalenRovuvuDE::ShowEnding},
    {"FinishEndingAndReturnMenu", &TovalenRovuvuDE::FinishEndingAndReturnMenu},
    // privacy/
    {"OpenPrivacyPolicyPanel", &TovalenRovuvuDE::OpenPrivacyPolicyPanel},
    {"AcceptPrivacyPolicy", &TovalenRovuvuDE::AcceptPrivacyPolicy},
    {"RejectPrivacyPolicy", &TovalenRovuvuDE::RejectPrivacyPolicy},
    // ads/
    {"TryShowTapTapInterstitialOnFirstGameScreen", &TovalenRovuvuDE::TryShowTapTapInterstitialOnFirstGameScreen},
};

}  // namespace

// Registers the type together with its settings function, then walks the table of operations. A
// new button operation needs a row in Methods, and a new plain setting needs its name in
// ApplySettings; this function stays as it is for both.
void RegisterStoryComponentType() {
  tv::scene::RegisterComponentType<TovalenRovuvuDE>(TypeName, ApplySettings);
  // The name in the row, not the C++ identifier, is what a button's listener refers to. Renaming a
  // member function is harmless to scenes as long as its string stays, while changing the string
  // breaks the buttons that use it.
  for (const auto& [name, action] : Methods) tv::scene::RegisterMethod<TovalenRovuvuDE>(TypeName, name, action);
}

}  // namespace tovalen
