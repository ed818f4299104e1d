// Privacy disclosure records, their default rows, and the names a publishing game sets.
//
//   story->thirdPartySdkInspectorDisclosures = DefaultThirdPartySdkDisclosures(story->CurrentDisclosureNames());
//   for (const auto& item : DefaultPrivacyReviewChecklist()) ...
//
// Plain data with public fields in a fixed order. Only enabled disclosure rows are
// printed; checklist rows print as done or to do. The names of the ad SDK, its developer,
// its privacy-policy address, the contact and the settings panel are the publisher's:
// their defaults are placeholders that name the setting to fill in, so an unset one is
// plain to see in the panel (docs/publishing.md lists them).
#pragma once

#include <string>
#include <vector>

namespace tovalen {

// One disclosed SDK from another company
struct ThirdPartySdkDisclosureEntry {
  bool enabled = true;
  std::string sdkName;
  std::string developerName;
  std::string purpose;                      // multi-line
  std::string usageScene;                   // multi-line
  std::string permissionDescription;        // multi-line
  std::string personalInfoTypesAndMethods;  // multi-line
  std::string privacyPolicyUrl;
  std::string frequencyAndTiming;           // multi-line

  bool operator==(const ThirdPartySdkDisclosureEntry&) const = default;
};

// One line of the privacy review checklist
struct PrivacyReviewChecklistItem {
  bool isReady = true;
  std::string itemName;
  std::string description;  // multi-line

  bool operator==(const PrivacyReviewChecklistItem&) const = default;
};

// Placeholder defaults of the publisher's settings (story component, group "Privacy
// Inspector Disclosure"); a game replaces every one in its scene description
inline constexpr const char* PlaceholderAdSdkProductName = "【待设置 adSdkProductName】";
inline constexpr const char* PlaceholderAdSdkPackageName = "【待设置 adSdkPackageName】";
inline constexpr const char* PlaceholderAdSdkDeveloperName = "【待设置 adSdkDeveloperName】";
inline constexpr const char* PlaceholderAdSdkPrivacyPolicyUrl = "【待设置 adSdkPrivacyPolicyUrl】";
inline constexpr const char* PlaceholderPrivacyContact = "【待设置 privacyContact】";
inline constexpr const char* PlaceholderPrivacySettingsPanelName = "【待设置 privacySettingsPanelName】";

// The names the default rows are made of
struct DisclosureNames {
  std::string adSdkProductName = PlaceholderAdSdkProductName;
  std::string adSdkPackageName = PlaceholderAdSdkPackageName;
  std::string adSdkDeveloperName = PlaceholderAdSdkDeveloperName;
  std::string adSdkPrivacyPolicyUrl = PlaceholderAdSdkPrivacyPolicyUrl;
  // Where the game's tooling shows the component's settings (block heading, checklist row 4)
  std::string settingsPanelName = PlaceholderPrivacySettingsPanelName;
};

// Where the Android host application keeps its own consent (read only, never written)
inline constexpr const char* AndroidPrivacyPrefsName = "TovalenRovuvuDE_Privacy";
inline constexpr const char* AndroidPrivacyConsentKey = "privacy_accepted_android_native_v1";

// The default of thirdPartySdkInspectorDisclosures (also its refill value)
std::vector<ThirdPartySdkDisclosureEntry> DefaultThirdPartySdkDisclosures(const DisclosureNames& names = {});

// The default of privacyInspectorChecklist (also its refill value)
std::vector<PrivacyReviewChecklistItem> DefaultPrivacyReviewChecklist(const DisclosureNames& names = {});

}  // namespace tovalen
