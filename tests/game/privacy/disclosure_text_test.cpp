// The privacy panel's text and the disclosure block: defaults, numbering over skipped
// rows, the sources of the policy and disclosure texts, the default rows' refill, and
// the publisher's names reaching the default rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene_file/scene_loader.hpp"
#include "engine/text/utf8.hpp"
#include "game/privacy/privacy_fixture.hpp"
#include "game/story/story_settings.hpp"

namespace tovalen {
namespace {

// Expected opening while the ad SDK is in use. It ends in a blank line of its own, so tests append
// the policy text directly, without a further separator.
constexpr const char* Header =
    "【审核检查提示】本页面为游戏内隐私合规入口，包含《隐私政策》和《接入第三方 SDK 情况说明》。"
    "广告 SDK 仅在用户点击同意后初始化。\n\n";
// Expected policy text when neither the scene nor the resources supply one. It has no trailing
// newline, so whatever follows it has to be joined with "\n\n".
constexpr const char* FallbackPolicy = "隐私政策\n\n请在 Assets/TovalenRovuvuDE/Resources/PrivacyPolicy.txt 中配置隐私政策。";

// The block with every default (the publisher's names still placeholders), line by line
constexpr const char* DefaultBlock =
    "【广告 SDK 隐私说明 / 【待设置 privacySettingsPanelName】 暴露项】\n"
    "审核可见说明：首次启动先显示《隐私政策 / 第三方 SDK 情况说明》。用户同意前不初始化广告 SDK；"
    "同意后才允许广告初始化和展示。主菜单右下角可再次打开隐私政策/SDK说明。\n"
    "更新日期：2026/7/7\n"
    "生效日期：2026/7/7\n"
    "联系方式：【待设置 privacyContact】\n"
    "存储地域：中国境内\n"
    "项目侧是否收集个人信息：否\n"
    "项目侧是否主动申请敏感权限：否\n"
    "是否跨境传输：否\n"
    "广告 SDK 是否仅在同意后初始化：是\n"
    "\n"
    "【接入第三方 SDK 情况说明】\n"
    "1. SDK名称：【待设置 adSdkProductName】 SDK / 【待设置 adSdkPackageName】 Ad SDK\n"
    "开发者名称：【待设置 adSdkDeveloperName】及其关联方\n"
    "使用目的：广告投放、广告展示、广告归因统计、反作弊与广告安全风控\n"
    "使用场景：用户同意隐私政策后，在正式进入游戏首个界面及剧情间隔广告位请求/展示插屏广告\n"
    "调用权限说明：项目侧不主动申请通讯录、定位、相机、麦克风、短信等敏感权限；"
    "SDK可能根据系统和广告能力读取必要的网络状态、设备基础信息\n"
    "个人信息收集类型及方式：通过 SDK 自动采集广告请求、展示、点击、设备基础信息、网络状态、"
    "广告标识符或同类标识、应用信息、日志信息，用于广告投放与效果统计\n"
    "隐私政策链接：【待设置 adSdkPrivacyPolicyUrl】\n"
    "频次时机：仅在用户同意隐私政策后初始化；广告预加载、请求、展示、点击、关闭等广告相关事件发生时触发\n"
    "\n"
    "【审核检查清单】\n"
    "已完成：首次启动隐私弹窗 - 首次运行先展示隐私政策和第三方 SDK 情况说明。\n"
    "已完成：同意前不初始化广告 - 用户点击同意前，TapTap/【待设置 adSdkPackageName】 广告 SDK 不初始化、不请求广告。\n"
    "已完成：主菜单隐私入口 - 主菜单右下角显示“隐私政策/SDK说明”按钮。\n"
    "已完成：SDK披露字段完整 - SDK名称、开发者、用途、场景、权限、收集类型、隐私链接、频次时机"
    "均已在 【待设置 privacySettingsPanelName】 暴露。\n"
    "已完成：最小化收集设置 - 项目侧关闭主动权限请求、TapTap Client ID、摇一摇、iOS IDFA 访问。\n";

// Adds each comparison as 0 or 1. The match is anchored at the start of the line, so "SDK名称：" does
// not count a line that begins "1. SDK名称：".
int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
  int n = 0;
  for (const std::string& line : tv::text::Split(text, '\n')) n += line.starts_with(prefix);
  return n;
}

// The remaining fields keep their creation values, so a printed row shows bare labels such as
// "开发者名称：" with nothing after them. Some expectations below rely on that.
ThirdPartySdkDisclosureEntry Row(bool enabled, const std::string& name) {
  ThirdPartySdkDisclosureEntry e;
  e.enabled = enabled;
  e.sdkName = name;
  return e;
}

class DisclosureText : public PrivacyFixture {};

// Compares the complete panel text, so a change to any default, label or separator shows up here
// first. The order is header, policy, blank line, block.
TEST_F(DisclosureText, AllDefaultsWithoutFilesGiveHeaderFallbackAndTheBlock) {
  AddStory();
  ASSERT_TRUE(PanelShown());
  const std::string& shown = story->privacyContentText->text;
  EXPECT_EQ(shown, std::string(Header) + FallbackPolicy + "\n\n" + DefaultBlock);

  // Built again without the panel around it. One numbered name line and no unnumbered one show
  // that the number is part of the row's first line. The five checklist items all start out as
  // done.
  const std::string block = story->BuildInspectorPrivacyDisclosureText();
  EXPECT_EQ(CountLinesStartingWith(block, "1. SDK名称："), 1);
  EXPECT_EQ(CountLinesStartingWith(block, "SDK名称："), 0);
  EXPECT_EQ(CountLinesStartingWith(block, "已完成："), 5);
  EXPECT_EQ(CountLinesStartingWith(block, "待处理："), 0);
}

// Dropping the header takes its trailing blank line with it: the text starts straight at the
// policy, and the separator before the block stays.
TEST_F(DisclosureText, TheReviewHeaderCanBeLeftOut) {
  AddStory([](TovalenRovuvuDE& s) { s.showPrivacyReviewHeader = false; });
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(story->privacyContentText->text, std::string(FallbackPolicy) + "\n\n" + DefaultBlock);
}

// A row's number is its index in the list plus one, counted over disabled rows too. 乙 at index 1
// prints as 2 and 丁 at index 3 as 4, while 1 and 3 are left out rather than closed up.
TEST_F(DisclosureText, RowsAreNumberedByTheirPlaceInTheWholeList) {
  AddStory([](TovalenRovuvuDE& s) {
    s.thirdPartySdkInspectorDisclosures = {Row(false, "甲"), Row(true, "乙"), Row(false, "丙"), Row(true, "丁")};
  });
  const std::string block = story->BuildInspectorPrivacyDisclosureText();
  EXPECT_NE(block.find("【接入第三方 SDK 情况说明】\n2. SDK名称：乙\n开发者名称：\n"), std::string::npos) << block;
  EXPECT_NE(block.find("\n4. SDK名称：丁\n"), std::string::npos);
  EXPECT_EQ(CountLinesStartingWith(block, "1. "), 0);
  EXPECT_EQ(CountLinesStartingWith(block, "3. "), 0);
  // Each printed row is nine lines, the last one empty
  EXPECT_NE(block.find("频次时机：\n\n4. SDK名称：丁"), std::string::npos);
}

// The list holds one disabled row, so it is not empty and the default rows are not put back. The
// blank line after the SDK section belongs to the printed rows, so without one the checklist
// heading follows directly.
TEST_F(DisclosureText, NoEnabledRowsLeaveTheSectionEmptyAndUnreadyItemsAreToDo) {
  AddStory([](TovalenRovuvuDE& s) {
    s.thirdPartySdkInspectorDisclosures = {Row(false, "甲")};
    s.privacyInspectorChecklist = {{false, "弹窗", "还没做"}, {true, "入口", "做了"}};
    // Both flags are set to the opposite of their defaults, so the 是 and 否 expected below can only
    // come from these fields.
    s.projectSideCollectsPersonalInfo = true;
    s.adsInitializeOnlyAfterConsent = false;
  });
  const std::string block = story->BuildInspectorPrivacyDisclosureText();
  EXPECT_NE(block.find("【接入第三方 SDK 情况说明】\n【审核检查清单】\n待处理：弹窗 - 还没做\n已完成：入口 - 做了\n"),
            std::string::npos)
      << block;
  EXPECT_NE(block.find("项目侧是否收集个人信息：是\n"), std::string::npos);
  EXPECT_NE(block.find("广告 SDK 是否仅在同意后初始化：否\n"), std::string::npos);
}

// The component is created but gets no frame, and the text is built by direct calls. Switches,
// files and assets changed between calls take effect in the next call, so the builder must not
// keep an earlier result.
TEST_F(DisclosureText, PolicyAndDisclosureComeFromTheSceneThenTheResources) {
  AddStory({}, false);
  story->showInspectorDisclosureInPrivacyPanel = false;
  // A missing policy has a fallback text, but a missing disclosure has none: it adds neither text
  // nor a separator, and the result ends with the policy.
  EXPECT_EQ(story->BuildPrivacyPolicyText(), std::string(Header) + FallbackPolicy);

  WriteResource("PrivacyPolicy.txt", "文件里的政策");
  WriteResource("ThirdPartySDKDisclosure.txt", "文件里的说明");
  EXPECT_EQ(story->BuildPrivacyPolicyText(), std::string(Header) + "文件里的政策\n\n文件里的说明");

  // A text given with the scene wins; an empty one falls through to the file
  story->privacyPolicyAsset = std::make_shared<tv::TextAsset>(tv::TextAsset{"p", "场景里的政策"});
  story->thirdPartySdkDisclosureAsset = std::make_shared<tv::TextAsset>(tv::TextAsset{"d", ""});
  EXPECT_EQ(story->BuildPrivacyPolicyText(), std::string(Header) + "场景里的政策\n\n文件里的说明");

  // With three parts present the order is policy, disclosure, then the generated block, with a
  // blank line between neighbours.
  story->showInspectorDisclosureInPrivacyPanel = true;
  EXPECT_EQ(story->BuildPrivacyPolicyText(),
            std::string(Header) + "场景里的政策\n\n文件里的说明\n\n" + story->BuildInspectorPrivacyDisclosureText());

  // Without advertising and without the ad SDK block, the header names no ad SDK either
  story->showInspectorDisclosureInPrivacyPanel = false;
  // The block was already off in the first expectations of this test, and the header still named
  // the ad SDK because advertising was on. Turning this off as well removes that sentence.
  story->enableTapTapInterstitialAds = false;
  EXPECT_EQ(story->BuildPrivacyPolicyText(),
            "【审核检查提示】本页面为游戏内隐私合规入口，包含《隐私政策》和《接入第三方 SDK 情况说明》。\n\n"
            "场景里的政策\n\n文件里的说明");
}

// The lists are emptied while the component is being configured, and the frame is left out. The
// defaults must therefore be back once the creation steps have run, before Start.
TEST_F(DisclosureText, EmptiedListsGetTheirDefaultsBackButDisabledRowsStay) {
  AddStory(
      [](TovalenRovuvuDE& s) {
        s.thirdPartySdkInspectorDisclosures.clear();
        s.privacyInspectorChecklist.clear();
      },
      false);
  EXPECT_EQ(story->thirdPartySdkInspectorDisclosures, DefaultThirdPartySdkDisclosures());
  EXPECT_EQ(story->privacyInspectorChecklist.size(), 5u);

  // The refill looks at whether the list is empty, not at whether a row is enabled. A scene can
  // thus switch off its rows without the defaults returning.
  const std::vector<ThirdPartySdkDisclosureEntry> disabled = {Row(false, "甲"), Row(false, "乙")};
  story->thirdPartySdkInspectorDisclosures = disabled;
  story->EnsureDefaultPrivacyComplianceInspectorData();
  EXPECT_EQ(story->thirdPartySdkInspectorDisclosures, disabled);
}

// Loads a real scene description instead of using AddStory, to show that the names are applied
// before the default rows are built from them. The settings give neither list, so both are filled
// with defaults.
TEST_F(DisclosureText, ThePublishersNamesFromTheSceneReachTheDefaultRows) {
  // Has to come before the load, which finds the component by its type name.
  RegisterStoryComponentType();
  nlohmann::json settings = {
      {"scriptAsset", {{"text", "#NODE prologue\n甲：一"}}},
      {"adSdkProductName", "示例广告"},
      {"adSdkPackageName", "ExampleADN"},
      {"adSdkDeveloperName", "示例网络科技有限公司"},
      {"adSdkPrivacyPolicyUrl", "https://ads.example.com/privacy"},
      {"privacySettingsPanelName", "场景描述"},
      {"privacyContact", "010-00000000"},
  };
  // In nlohmann's brace lists, a list made up of pairs that start with a string becomes an object,
  // and other lists become arrays. The extra braces around the element and the component make
  // arrays of one object.
  nlohmann::json sceneJson = {
      {"name", "Named"},
      {"elements", {{{"name", "Story"}, {"components", {{{"type", "TovalenRovuvuDE"}, {"settings", settings}}}}}}},
  };
  tv::scene::LoadResult loaded = tv::scene::LoadSceneJson(engine, sceneJson, "named.scene.json");
  ASSERT_TRUE(loaded) << loaded.error;
  // The fixture's story pointer is set by AddStory, which is not used here, so the component is
  // looked up in the engine.
  auto* named = engine.FindActiveComponent<TovalenRovuvuDE>();
  ASSERT_NE(named, nullptr);

  const std::string block = named->BuildInspectorPrivacyDisclosureText();
  EXPECT_NE(block.find("【广告 SDK 隐私说明 / 场景描述 暴露项】\n"), std::string::npos) << block;
  EXPECT_NE(block.find("联系方式：010-00000000\n"), std::string::npos);
  EXPECT_NE(block.find("1. SDK名称：示例广告 SDK / ExampleADN Ad SDK\n开发者名称：示例网络科技有限公司及其关联方\n"),
            std::string::npos);
  EXPECT_NE(block.find("隐私政策链接：https://ads.example.com/privacy\n"), std::string::npos);
  EXPECT_NE(block.find("TapTap/ExampleADN 广告 SDK"), std::string::npos);
  EXPECT_NE(block.find("均已在 场景描述 暴露。"), std::string::npos);
  // Searches for the wording the placeholders share, so a name that was not carried over is caught
  // wherever it stands in the block.
  EXPECT_EQ(block.find("待设置"), std::string::npos) << "no placeholder is left";
}

// Counterpart of the test above: a package name is set, but lists that already have rows are
// neither refilled nor rewritten with it.
TEST_F(DisclosureText, ListsTheSceneGivesKeepTheirRowsWhateverTheNames) {
  const std::vector<PrivacyReviewChecklistItem> own = {{true, "自查", "已核对"}};
  AddStory(
      [&](TovalenRovuvuDE& s) {
        s.adSdkPackageName = "ExampleADN";
        s.thirdPartySdkInspectorDisclosures = {Row(true, "自带 SDK")};
        s.privacyInspectorChecklist = own;
      },
      false);
  ASSERT_EQ(story->thirdPartySdkInspectorDisclosures.size(), 1u);
  EXPECT_EQ(story->thirdPartySdkInspectorDisclosures[0].sdkName, "自带 SDK");
  EXPECT_EQ(story->privacyInspectorChecklist, own);
}

}  // namespace
}  // namespace tovalen
