// The consent gate: whether consent is on record (the preference store, or the Android
// host's own consent), the privacy panel in its blocking and reading modes, agreeing and
// refusing, and the rest of start-up once consent holds. Nothing is cached: every check
// reads the store, and the host when asked, afresh.
#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr const char* AndroidConsentWarning = "Failed to read Android native privacy consent: ";

}  // namespace

bool TovalenRovuvuDE::HasPrivacyConsent() {
  if (!requirePrivacyConsent) return true;
  // Also holds where no store could keep it
  if (privacyConsentGivenThisRun) return true;
  // A preview run on the desktop starts like a first launch each time: only consent
  // given in this run counts (agreeing still writes the stored value)
  if (engine().device.isEditorPreview && showPrivacyConsentEveryEditorPlay) return false;
  tv::PrefStore* prefs = engine().prefs;
  if (prefs && prefs->GetInt(PrivacyConsentKey, 0) == 1) return true;
  if (useAndroidNativePrivacyGate) return HasAndroidNativePrivacyConsent();
  return false;
}

bool TovalenRovuvuDE::HasAndroidNativePrivacyConsent() {
  // No bridge means no host application around the game: nothing to read, nothing to warn
  tv::AndroidBridge* bridge = engine().android;
  if (!bridge) return false;
  tv::AndroidBoolRead r = bridge->ReadSharedPreferencesBool(AndroidPrivacyPrefsName, AndroidPrivacyConsentKey, false);
  if (r.failed) {
    engine().log.Warning(AndroidConsentWarning + r.error);
    return false;
  }
  return r.value;
}

void TovalenRovuvuDE::ShowPrivacyPolicyPanel(bool blocking) {
  EnsurePrivacyUI();
  if (!privacyRoot) return;
  privacyBlockingMode = blocking;
  if (blocking) inMenu = true;
  SetAuto(false);
  SetSkip(false);
  // Reading mode lies over the screen it was opened from, which keeps its state
  if (blocking) ShowOnly(privacyRoot);
  // Rebuilt at every opening, so a changed setting or file shows at once
  if (privacyContentText) privacyContentText->text = BuildPrivacyPolicyText();
  SetPrivacyButtonText(privacyAgreeButton, blocking ? "同意并进入" : "我知道了");
  SetPrivacyButtonText(privacyRejectButton, blocking ? "不同意并退出" : "关闭");
  privacyRoot->SetActive(true);
}

void TovalenRovuvuDE::OpenPrivacyPolicyPanel() { ShowPrivacyPolicyPanel(false); }

void TovalenRovuvuDE::AcceptPrivacyPolicy() {
  if (!privacyBlockingMode) {
    if (privacyRoot) privacyRoot->SetActive(false);
    return;
  }
  // Committed before anything else happens, so a crash right after the tap keeps it
  if (tv::PrefStore* prefs = engine().prefs) {
    prefs->SetInt(PrivacyConsentKey, 1);
    CommitPrefs(*prefs);
  }
  privacyConsentGivenThisRun = true;
  if (privacyRoot) privacyRoot->SetActive(false);
  ContinueStartupAfterPrivacy();
}

void TovalenRovuvuDE::RejectPrivacyPolicy() {
  if (privacyBlockingMode) {
    // Nothing written: the next launch asks again
    QuitGame();
    return;
  }
  if (privacyRoot) privacyRoot->SetActive(false);
}

void TovalenRovuvuDE::ContinueStartupAfterPrivacy() {
  InitializeAdsAfterPrivacyConsent();
  if (playIntroOnLaunch) {
    ShowIntro();
  } else {
    ShowMainMenu();
  }
}

void TovalenRovuvuDE::InitializeAdsAfterPrivacyConsent() {
  if (!CanTouchAdSdkAfterPrivacyConsent()) return;
  EnsureTapTapInterstitialAds();
  // The only place consent reaches the ad controller; nothing takes it back in this run
  GrantPrivacyConsentToTapTapAds();
}

bool TovalenRovuvuDE::CanTouchAdSdkAfterPrivacyConsent() { return enableTapTapInterstitialAds && HasPrivacyConsent(); }

}  // namespace tovalen
