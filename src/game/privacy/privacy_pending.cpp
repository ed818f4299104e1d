// Privacy operations whose subsystem is not built yet. Each body does nothing and returns
// a neutral value (no consent, empty text), so that the start-up order is fixed and the
// game links; the privacy builder moves them into their own files here.
#include "game/story/story_component.hpp"

namespace tovalen {

// Consent gate
bool TovalenRovuvuDE::HasPrivacyConsent() {
  // Not built yet: consent not required, or stored, or given to the Android host
  return false;
}
bool TovalenRovuvuDE::HasAndroidNativePrivacyConsent() {
  // Not built yet: the Android host's stored consent, false on any failure
  return false;
}
void TovalenRovuvuDE::ShowPrivacyPolicyPanel(bool blocking) {
  // Not built yet: show the privacy panel, alone in blocking mode
}
void TovalenRovuvuDE::OpenPrivacyPolicyPanel() {
  // Not built yet: the privacy panel for reading only
}
void TovalenRovuvuDE::AcceptPrivacyPolicy() {
  // Not built yet: record consent and continue start-up (blocking) or close the panel
}
void TovalenRovuvuDE::RejectPrivacyPolicy() {
  // Not built yet: quit (blocking) or close the panel
}
void TovalenRovuvuDE::ContinueStartupAfterPrivacy() {
  // Not built yet: initialise ads when allowed, then the intro or the main menu
}
void TovalenRovuvuDE::InitializeAdsAfterPrivacyConsent() {
  // Not built yet: pass consent to the ad controller and start its initialisation
}
bool TovalenRovuvuDE::CanTouchAdSdkAfterPrivacyConsent() {
  // Not built yet: ads enabled and consent on record
  return false;
}

// Panel and disclosure texts
void TovalenRovuvuDE::EnsureDefaultPrivacyComplianceInspectorData() {
  // Not built yet: refill the disclosure and checklist lists when empty
}
void TovalenRovuvuDE::EnsurePrivacyUI() {
  // Not built yet: find or build the privacy panel and wire its buttons
}
std::string TovalenRovuvuDE::BuildPrivacyPolicyText() {
  // Not built yet: header, policy, SDK disclosure and the settings disclosure block
  return {};
}
std::string TovalenRovuvuDE::BuildInspectorPrivacyDisclosureText() {
  // Not built yet: the disclosure block assembled from the privacy settings
  return {};
}
void TovalenRovuvuDE::SetPrivacyButtonText(tv::Button* button, const std::string& text) {
  // Not built yet: set the button's label
}
void TovalenRovuvuDE::EnsurePrivacyMenuButton() {
  // Not built yet: a main-menu button that reopens the privacy panel
}

}  // namespace tovalen
