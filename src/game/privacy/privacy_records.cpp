// The default disclosure and checklist rows, made of the publisher's names
#include "game/privacy/privacy_records.hpp"

namespace tovalen {

// The default of thirdPartySdkInspectorDisclosures (also its refill value)
std::vector<ThirdPartySdkDisclosureEntry> DefaultThirdPartySdkDisclosures(const DisclosureNames& names) {
  ThirdPartySdkDisclosureEntry e;
  e.enabled = true;
  e.sdkName = names.adSdkProductName + " SDK / " + names.adSdkPackageName + " Ad SDK";
  e.developerName = names.adSdkDeveloperName + "及其关联方";
  e.purpose = "广告投放、广告展示、广告归因统计、反作弊与广告安全风控";
  e.usageScene = "用户同意隐私政策后，在正式进入游戏首个界面及剧情间隔广告位请求/展示插屏广告";
  e.permissionDescription =
      "项目侧不主动申请通讯录、定位、相机、麦克风、短信等敏感权限；SDK可能根据系统和广告能力读取必要的网络状态、设备基础信息";
  e.personalInfoTypesAndMethods =
      "通过 SDK 自动采集广告请求、展示、点击、设备基础信息、网络状态、广告标识符或同类标识、应用信息、日志信息，用于广告投放与效果统计";
  e.privacyPolicyUrl = names.adSdkPrivacyPolicyUrl;
  e.frequencyAndTiming = "仅在用户同意隐私政策后初始化；广告预加载、请求、展示、点击、关闭等广告相关事件发生时触发";
  return {e};
}

// The default of privacyInspectorChecklist (also its refill value)
std::vector<PrivacyReviewChecklistItem> DefaultPrivacyReviewChecklist(const DisclosureNames& names) {
  return {
      {true, "首次启动隐私弹窗", "首次运行先展示隐私政策和第三方 SDK 情况说明。"},
      {true, "同意前不初始化广告", "用户点击同意前，TapTap/" + names.adSdkPackageName + " 广告 SDK 不初始化、不请求广告。"},
      {true, "主菜单隐私入口", "主菜单右下角显示“隐私政策/SDK说明”按钮。"},
      {true, "SDK披露字段完整",
       "SDK名称、开发者、用途、场景、权限、收集类型、隐私链接、频次时机均已在 " + names.settingsPanelName + " 暴露。"},
      {true, "最小化收集设置", "项目侧关闭主动权限请求、TapTap Client ID、摇一摇、iOS IDFA 访问。"},
  };
}

}  // namespace tovalen
