#include "game/story/story_settings.hpp"

#include <utility>

#include "engine/audio/audio_source.hpp"
#include "engine/scene_file/component_registry.hpp"
#include "engine/scene_file/settings_reader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

constexpr const char* TypeName = "TovalenRovuvuDE";

void ReadBackground(tv::scene::SettingsReader& r, BackgroundEntry& e) {
  r.Read("backgroundId", e.backgroundId);
  r.Read("resourcePath", e.resourcePath);
  r.Read("keywords", e.keywords);
  r.Read("sprite", e.sprite);
}

void ReadPortrait(tv::scene::SettingsReader& r, PortraitEntry& e) {
  r.Read("characterId", e.characterId);
  r.Read("resourcePath", e.resourcePath);
  r.Read("sprite", e.sprite);
  r.Read("expression", e.expression);
}

void ReadAudio(tv::scene::SettingsReader& r, AudioEntry& e) {
  r.Read("audioId", e.audioId);
  r.Read("resourcePath", e.resourcePath);
  r.Read("clip", e.clip);
}

void ReadSceneMusicRule(tv::scene::SettingsReader& r, SceneMusicRule& e) {
  r.Read("backgroundId", e.backgroundId);
  r.Read("keywords", e.keywords);
  r.Read("bgmId", e.bgmId);
  r.Read("ambienceId", e.ambienceId);
}

void ReadCg(tv::scene::SettingsReader& r, CGEntry& e) {
  r.Read("cgId", e.cgId);
  r.Read("title", e.title);
  r.Read("resourcePath", e.resourcePath);
}

void ReadDisclosure(tv::scene::SettingsReader& r, ThirdPartySdkDisclosureEntry& e) {
  r.Read("enabled", e.enabled);
  r.Read("sdkName", e.sdkName);
  r.Read("developerName", e.developerName);
  r.Read("purpose", e.purpose);
  r.Read("usageScene", e.usageScene);
  r.Read("permissionDescription", e.permissionDescription);
  r.Read("personalInfoTypesAndMethods", e.personalInfoTypesAndMethods);
  r.Read("privacyPolicyUrl", e.privacyPolicyUrl);
  r.Read("frequencyAndTiming", e.frequencyAndTiming);
}

void ReadChecklistItem(tv::scene::SettingsReader& r, PrivacyReviewChecklistItem& e) {
  r.Read("isReady", e.isReady);
  r.Read("itemName", e.itemName);
  r.Read("description", e.description);
}

void ApplySettings(tv::Component& component, tv::scene::SettingsReader& r) {
  auto& s = static_cast<TovalenRovuvuDE&>(component);

  // 【剧情导入】
  r.Read("scriptAsset", s.scriptAsset);
  r.Read("streamingAssetsFileName", s.streamingAssetsFileName);
  r.Read("startNodeId", s.startNodeId);
  r.Read("loadScriptOnAwake", s.loadScriptOnAwake);

  // 【玩家名】
  r.Read("playerName", s.playerName);
  r.Read("playerNameToken", s.playerNameToken);
  r.Read("replacePlayerName", s.replacePlayerName);
  r.Read("playerNameInChoices", s.playerNameInChoices);

  // 【开局命名环节】
  r.Read("askNameBeforeNewGame", s.askNameBeforeNewGame);
  r.Read("defaultPlayerName", s.defaultPlayerName);
  r.Read("maxPlayerNameLength", s.maxPlayerNameLength);
  r.Read("saveLastPlayerName", s.saveLastPlayerName);

  // 【文本显示】
  r.Read("useTypewriter", s.useTypewriter);
  r.Read("typewriterInterval", s.typewriterInterval);
  r.Read("clickAnywhereToAdvance", s.clickAnywhereToAdvance);
  r.Read("ignoreButtonClickForAdvance", s.ignoreButtonClickForAdvance);
  r.Read("keyboardConfirmsDialogs", s.keyboardConfirmsDialogs);

  // 【自动播放 / 快进】
  r.Read("enableAutoPlay", s.enableAutoPlay);
  r.Read("autoPlayDelay", s.autoPlayDelay);
  r.Read("enableSkip", s.enableSkip);
  r.Read("skipDelay", s.skipDelay);
  r.Read("choicesWaitForPick", s.choicesWaitForPick);
  r.Read("skipSeenOnly", s.skipSeenOnly);

  // 【安卓手机适配】
  r.Read("mobileTouchMode", s.mobileTouchMode);
  r.Read("applySafeAreaOnMobile", s.applySafeAreaOnMobile);
  r.Read("lockLandscapeOnMobile", s.lockLandscapeOnMobile);
  r.Read("ignoreMultiTouchForAdvance", s.ignoreMultiTouchForAdvance);

  // 【片头 / 片尾】
  r.Read("playIntroOnLaunch", s.playIntroOnLaunch);
  r.Read("introDuration", s.introDuration);
  r.Read("allowSkipIntro", s.allowSkipIntro);
  r.Read("playEndingAfterStory", s.playEndingAfterStory);
  r.Read("endingDuration", s.endingDuration);

  // 【BGM 音乐】
  r.Read("enableBgm", s.enableBgm);
  r.Read("bgmVolume", s.bgmVolume);
  r.Read("ambienceVolume", s.ambienceVolume);
  r.Read("sfxVolume", s.sfxVolume);
  r.Read("voiceVolume", s.voiceVolume);
  r.Read("introBgmId", s.introBgmId);
  r.Read("mainMenuBgmId", s.mainMenuBgmId);
  r.Read("defaultGameBgmId", s.defaultGameBgmId);
  r.Read("endingBgmId", s.endingBgmId);
  r.ReadList<AudioEntry>("bgmEntries", s.bgmEntries, ReadAudio);
  r.ReadList<SceneMusicRule>("sceneMusicRules", s.sceneMusicRules, ReadSceneMusicRule);
  r.ReadRef("bgmSource", s.bgmSource);
  r.ReadRef("ambienceSource", s.ambienceSource);
  r.ReadRef("sfxSource", s.sfxSource);
  r.ReadRef("voiceSource", s.voiceSource);

  // TapTap Interstitial Ads
  r.Read("enableTapTapInterstitialAds", s.enableTapTapInterstitialAds);
  r.ReadRef("tapTapInterstitialAds", s.tapTapInterstitialAds);
  r.Read("showTapTapAdOnFirstGameScreen", s.showTapTapAdOnFirstGameScreen);
  r.Read("firstGameScreenAdTriggerId", s.firstGameScreenAdTriggerId);
  r.Read("firstGameScreenAdRetrySeconds", s.firstGameScreenAdRetrySeconds);

  // 【隐私政策 / 合规】
  r.Read("requirePrivacyConsent", s.requirePrivacyConsent);
  r.Read("forcePrivacyConsentRequired", s.forcePrivacyConsentRequired);
  r.Read("showPrivacyConsentEveryEditorPlay", s.showPrivacyConsentEveryEditorPlay);
  r.Read("useAndroidNativePrivacyGate", s.useAndroidNativePrivacyGate);
  r.Read("privacyPolicyAsset", s.privacyPolicyAsset);
  r.Read("thirdPartySdkDisclosureAsset", s.thirdPartySdkDisclosureAsset);
  r.ReadRef("privacyRoot", s.privacyRoot);
  r.ReadRef("privacyContentText", s.privacyContentText);
  r.ReadRef("privacyAgreeButton", s.privacyAgreeButton);
  r.ReadRef("privacyRejectButton", s.privacyRejectButton);

  // Privacy Inspector Disclosure
  r.Read("privacyReviewInspectorNote", s.privacyReviewInspectorNote);
  r.Read("showInspectorDisclosureInPrivacyPanel", s.showInspectorDisclosureInPrivacyPanel);
  r.Read("privacyPolicyUpdateDate", s.privacyPolicyUpdateDate);
  r.Read("privacyPolicyEffectiveDate", s.privacyPolicyEffectiveDate);
  r.Read("privacyContact", s.privacyContact);
  r.Read("privacyStorageRegion", s.privacyStorageRegion);
  r.Read("projectSideCollectsPersonalInfo", s.projectSideCollectsPersonalInfo);
  r.Read("projectSideRequestsSensitivePermissions", s.projectSideRequestsSensitivePermissions);
  r.Read("crossBorderTransfer", s.crossBorderTransfer);
  r.Read("adsInitializeOnlyAfterConsent", s.adsInitializeOnlyAfterConsent);
  r.ReadList<ThirdPartySdkDisclosureEntry>("thirdPartySdkInspectorDisclosures", s.thirdPartySdkInspectorDisclosures,
                                           ReadDisclosure);
  r.ReadList<PrivacyReviewChecklistItem>("privacyInspectorChecklist", s.privacyInspectorChecklist,
                                         ReadChecklistItem);
  r.Read("adSdkProductName", s.adSdkProductName);
  r.Read("adSdkPackageName", s.adSdkPackageName);
  r.Read("adSdkDeveloperName", s.adSdkDeveloperName);
  r.Read("adSdkPrivacyPolicyUrl", s.adSdkPrivacyPolicyUrl);
  r.Read("privacySettingsPanelName", s.privacySettingsPanelName);

  // 【过渡 / 淡入淡出】
  r.Read("backgroundFadeSeconds", s.backgroundFadeSeconds);
  r.Read("portraitFadeSeconds", s.portraitFadeSeconds);
  r.Read("screenFadeSeconds", s.screenFadeSeconds);
  r.Read("musicFadeSeconds", s.musicFadeSeconds);

  // 【存档设置】
  r.Read("saveSlotCount", s.saveSlotCount);
  r.Read("saveSlotsPerPage", s.saveSlotsPerPage);

  // 【历史记录分页】
  r.Read("historyItemsPerPage", s.historyItemsPerPage);
  r.Read("historyCharsPerPage", s.historyCharsPerPage);

  // 【立绘设置】
  r.Read("autoLoadPortraitsFromResources", s.autoLoadPortraitsFromResources);
  r.ReadList<PortraitEntry>("portraitEntries", s.portraitEntries, ReadPortrait);

  // 【背景设置】
  r.Read("autoLoadBackgroundsFromResources", s.autoLoadBackgroundsFromResources);
  r.ReadList<BackgroundEntry>("backgroundEntries", s.backgroundEntries, ReadBackground);

  // 【CG 鉴赏】
  r.Read("enableCgGallery", s.enableCgGallery);
  r.Read("showGalleryHint", s.showGalleryHint);
  r.ReadList<CGEntry>("cgEntries", s.cgEntries, ReadCg);
  r.Read("useDefaultCgData", s.useDefaultCgData);
  r.ReadRef("galleryRoot", s.galleryRoot);
  r.ReadRef("galleryDisplayImage", s.galleryDisplayImage);
  r.ReadRef("galleryTitleText", s.galleryTitleText);
  r.ReadRef("galleryPageText", s.galleryPageText);
  r.ReadRef("galleryPrevButton", s.galleryPrevButton);
  r.ReadRef("galleryNextButton", s.galleryNextButton);
  r.ReadRef("galleryCloseButton", s.galleryCloseButton);

  // 【片头 / 片尾 UI】
  r.ReadRef("introRoot", s.introRoot);
  r.ReadRef("introTitleText", s.introTitleText);
  r.ReadRef("introSubtitleText", s.introSubtitleText);
  r.ReadRef("introProgressText", s.introProgressText);
  r.ReadRef("introProgressFill", s.introProgressFill);
  r.ReadRef("endingRoot", s.endingRoot);
  r.ReadRef("endingTitleText", s.endingTitleText);
  r.ReadRef("endingCreditsText", s.endingCreditsText);
  r.ReadRef("endingBackMenuButton", s.endingBackMenuButton);

  // 【场景 UI 引用】
  r.ReadRef("canvas", s.canvas);
  r.ReadRef("menuRoot", s.menuRoot);
  r.ReadRef("gameRoot", s.gameRoot);
  r.ReadRef("backgroundImage", s.backgroundImage);
  r.ReadRef("leftPortrait", s.leftPortrait);
  r.ReadRef("centerPortrait", s.centerPortrait);
  r.ReadRef("rightPortrait", s.rightPortrait);
  r.ReadRef("nameText", s.nameText);
  r.ReadRef("bodyText", s.bodyText);
  r.ReadRef("choiceContainer", s.choiceContainer);
  r.ReadRef("choiceButtonTemplate", s.choiceButtonTemplate);
  r.ReadRef("autoButtonText", s.autoButtonText);
  r.ReadRef("skipButtonText", s.skipButtonText);

  // 【命名界面 UI】
  r.ReadRef("nameRoot", s.nameRoot);
  r.ReadRef("playerNameInput", s.playerNameInput);
  r.ReadRef("nameInputErrorText", s.nameInputErrorText);
  r.ReadRef("nameConfirmButton", s.nameConfirmButton);
  r.ReadRef("nameBackButton", s.nameBackButton);

  // 【存档弹窗 UI】
  r.ReadRef("saveLoadRoot", s.saveLoadRoot);
  r.ReadRef("saveLoadTitleText", s.saveLoadTitleText);
  r.ReadRef("saveLoadPageText", s.saveLoadPageText);
  r.ReadRef("saveSlotContainer", s.saveSlotContainer);
  r.ReadRef("savePrevButton", s.savePrevButton);
  r.ReadRef("saveNextButton", s.saveNextButton);
  r.ReadRef("saveLoadCloseButton", s.saveLoadCloseButton);

  // 【存读档二级确认 UI】
  r.ReadRef("confirmRoot", s.confirmRoot);
  r.ReadRef("confirmTitleText", s.confirmTitleText);
  r.ReadRef("confirmMessageText", s.confirmMessageText);
  r.ReadRef("confirmYesButton", s.confirmYesButton);
  r.ReadRef("confirmNoButton", s.confirmNoButton);

  // 【历史 / 设置 UI】
  r.ReadRef("historyRoot", s.historyRoot);
  r.ReadRef("historyText", s.historyText);
  r.ReadRef("historyPageText", s.historyPageText);
  r.ReadRef("historyPrevButton", s.historyPrevButton);
  r.ReadRef("historyNextButton", s.historyNextButton);
  r.ReadRef("historyCloseButton", s.historyCloseButton);
  r.ReadRef("settingsRoot", s.settingsRoot);
  r.ReadRef("settingsCloseButton", s.settingsCloseButton);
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

void RegisterStoryComponentType() {
  tv::scene::RegisterComponentType<TovalenRovuvuDE>(TypeName, ApplySettings);
  for (const auto& [name, action] : Methods) tv::scene::RegisterMethod<TovalenRovuvuDE>(TypeName, name, action);
}

}  // namespace tovalen
