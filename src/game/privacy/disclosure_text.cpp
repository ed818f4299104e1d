// The privacy panel's text: a fixed review header, the policy (or a fallback), the SDK
// disclosure text, and the disclosure block assembled from the privacy settings; and the
// default disclosure rows and checklist behind that block. Rebuilt at every opening from
// the current settings and files, with no cache.
#include <memory>
#include <string>

#include "engine/assets/resource_loader.hpp"
#include "engine/core/engine.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr const char* ReviewHeader =
    "【审核检查提示】本页面为游戏内隐私合规入口，包含《隐私政策》和《接入第三方 SDK 情况说明》。"
    "广告 SDK 仅在用户点击同意后初始化。\n\n";
// The same for a game without advertising that shows no ad SDK block: it names no ad SDK
constexpr const char* ReviewHeaderWithoutAds =
    "【审核检查提示】本页面为游戏内隐私合规入口，包含《隐私政策》和《接入第三方 SDK 情况说明》。\n\n";
constexpr const char* FallbackPolicy = "隐私政策\n\n请在 Assets/TovalenRovuvuDE/Resources/PrivacyPolicy.txt 中配置隐私政策。";

const char* YesNo(bool v) { return v ? "是" : "否"; }

// The text given with the scene when it has any, else the resource file's, else empty
std::string TextOf(const std::shared_ptr<tv::TextAsset>& given, tv::ResourceLoader* resources, const char* resourceId) {
  if (given && !given->text.empty()) return given->text;
  if (resources) {
    if (std::shared_ptr<tv::TextAsset> file = resources->LoadText(resourceId)) return file->text;
  }
  return {};
}

}  // namespace

DisclosureNames TovalenRovuvuDE::CurrentDisclosureNames() const {
  DisclosureNames n;
  n.adSdkProductName = adSdkProductName;
  n.adSdkPackageName = adSdkPackageName;
  n.adSdkDeveloperName = adSdkDeveloperName;
  n.adSdkPrivacyPolicyUrl = adSdkPrivacyPolicyUrl;
  n.settingsPanelName = privacySettingsPanelName;
  return n;
}

void TovalenRovuvuDE::EnsureDefaultPrivacyComplianceInspectorData() {
  // A list the designer emptied gets its defaults back; one with rows stays as it is,
  // even when every row is disabled. Rows still equal to the construction default (made
  // from the placeholder names before the scene's values arrived) are made again from the
  // names the scene gives, so that setting the names is enough.
  const DisclosureNames names = CurrentDisclosureNames();
  const DisclosureNames placeholders;
  if (thirdPartySdkInspectorDisclosures.empty() ||
      thirdPartySdkInspectorDisclosures == DefaultThirdPartySdkDisclosures(placeholders)) {
    thirdPartySdkInspectorDisclosures = DefaultThirdPartySdkDisclosures(names);
  }
  if (privacyInspectorChecklist.empty() || privacyInspectorChecklist == DefaultPrivacyReviewChecklist(placeholders)) {
    privacyInspectorChecklist = DefaultPrivacyReviewChecklist(names);
  }
}

std::string TovalenRovuvuDE::BuildPrivacyPolicyText() {
  tv::ResourceLoader* resources = engine().resources;
  const std::string policy = TextOf(privacyPolicyAsset, resources, "PrivacyPolicy");
  const std::string disclosure = TextOf(thirdPartySdkDisclosureAsset, resources, "ThirdPartySDKDisclosure");

  std::string text;
  if (showPrivacyReviewHeader) {
    text = enableTapTapInterstitialAds || showInspectorDisclosureInPrivacyPanel ? ReviewHeader : ReviewHeaderWithoutAds;
  }
  text += policy.empty() ? FallbackPolicy : policy;
  if (!disclosure.empty()) text += "\n\n" + disclosure;
  if (showInspectorDisclosureInPrivacyPanel) text += "\n\n" + BuildInspectorPrivacyDisclosureText();
  return text;
}

std::string TovalenRovuvuDE::BuildInspectorPrivacyDisclosureText() {
  std::string out;
  auto line = [&out](const std::string& a, const std::string& b = {}) {
    out += a;
    out += b;
    out += '\n';
  };

  line("【广告 SDK 隐私说明 / " + privacySettingsPanelName + " 暴露项】");
  line(privacyReviewInspectorNote);
  line("更新日期：", privacyPolicyUpdateDate);
  line("生效日期：", privacyPolicyEffectiveDate);
  line("联系方式：", privacyContact);
  line("存储地域：", privacyStorageRegion);
  line("项目侧是否收集个人信息：", YesNo(projectSideCollectsPersonalInfo));
  line("项目侧是否主动申请敏感权限：", YesNo(projectSideRequestsSensitivePermissions));
  line("是否跨境传输：", YesNo(crossBorderTransfer));
  line("广告 SDK 是否仅在同意后初始化：", YesNo(adsInitializeOnlyAfterConsent));
  line("");

  line("【接入第三方 SDK 情况说明】");
  // Numbered by position in the whole list: a skipped row still takes its number
  for (std::size_t i = 0; i < thirdPartySdkInspectorDisclosures.size(); ++i) {
    const ThirdPartySdkDisclosureEntry& e = thirdPartySdkInspectorDisclosures[i];
    if (!e.enabled) continue;
    line(std::to_string(i + 1) + ". SDK名称：", e.sdkName);
    line("开发者名称：", e.developerName);
    line("使用目的：", e.purpose);
    line("使用场景：", e.usageScene);
    line("调用权限说明：", e.permissionDescription);
    line("个人信息收集类型及方式：", e.personalInfoTypesAndMethods);
    line("隐私政策链接：", e.privacyPolicyUrl);
    line("频次时机：", e.frequencyAndTiming);
    line("");
  }

  line("【审核检查清单】");
  for (const PrivacyReviewChecklistItem& item : privacyInspectorChecklist) {
    line(item.isReady ? "已完成：" : "待处理：", item.itemName + " - " + item.description);
  }
  return out;
}

}  // namespace tovalen
