// Start-up: the creation steps in their fixed order, the start decision (consent gate
// or intro/menu), and the stand-ins for a camera and an input dispatcher that the scene
// normally brings itself. No screen is switched at creation.
#include "engine/core/engine.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/prepare_to_show.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen {

void TovalenRovuvuDE::Awake() {
  if (forcePrivacyConsentRequired) requirePrivacyConsent = true;
  EnsureDefaultPrivacyComplianceInspectorData();
  EnsureCamera();
  EnsureInputDispatcher();
  AutoFindUIReferences();
  EnsurePrivacyUI();
  ApplyMobileRuntimeSettings();
  BindButtons();
  PreparePortraits();
  PrepareBackgrounds();
  PrepareAudio();
  EnsureTapTapInterstitialAds();
  if (loadScriptOnAwake) LoadScript();
  PrepareLanguages();
}

void TovalenRovuvuDE::Start() {
  ApplyStoredVolumes();
  ApplyStoredComfortSettings();
  ApplyStoredLanguage();
  if (!requirePrivacyConsent || HasPrivacyConsent()) {
    ContinueStartupAfterPrivacy();
  } else {
    ShowPrivacyPolicyPanel(true);
  }
}

// The same choice as Start's, without showing anything
void TovalenRovuvuDE::PrepareFirstScreen() {
  tv::Element* first = privacyRoot;
  if (!requirePrivacyConsent || HasPrivacyConsent()) first = playIntroOnLaunch && introRoot ? introRoot : menuRoot;
  if (first) tv::PrepareToShow(engine(), *first);
}

void TovalenRovuvuDE::EnsureCamera() {
  if (tv::Camera::main(engine())) return;
  tv::Element* e = engine().CreateElement("Main Camera", nullptr, element()->scene());
  auto* camera = e->AddComponent<tv::Camera>();
  camera->isMainCamera = true;
  camera->clearFlags = tv::Camera::ClearFlags::SolidColor;
  camera->backgroundColor = tv::Color{0, 0, 0, 1};
  camera->orthographic = true;
  camera->position = {0, 0};
  camera->z = -10;
}

void TovalenRovuvuDE::EnsureInputDispatcher() {
  if (tv::EventSystem::current(engine())) return;
  // The engine's dispatcher reads the pointer, the touch screen and the keyboard itself
  engine().CreateElement("EventSystem", nullptr, element()->scene())->AddComponent<tv::EventSystem>();
}

void TovalenRovuvuDE::ApplyMobileRuntimeSettings() {
  tv::Engine& eng = engine();
  bool fitSafeArea = false;
  if (eng.device.isMobile) {
    eng.input.multiTouchEnabled = true;
    eng.screen.sleepTimeout = tv::SleepTimeout::NeverSleep;
    if (lockLandscapeOnMobile) eng.screen.orientation = tv::Orientation::LandscapeLeft;
    fitSafeArea = applySafeAreaOnMobile;
  } else {
    // The desktop preview stands for running inside the editor
    fitSafeArea = applySafeAreaOnMobile && eng.device.isEditorPreview;
  }
  if (!fitSafeArea) return;
  // The UI table's rows that fit the safe area (not the intro, the ending or the gallery)
  for (const UiRef& ref : UiTable) {
    if (ref.Is(UiFitsSafeArea)) AddSafeAreaFitter(ref.Root(*this));
  }
}

}  // namespace tovalen
