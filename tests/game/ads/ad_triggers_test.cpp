// The story's advertisement triggers against the scripted SDK: the controller found or
// created and bound to the privacy gate, the node trigger, the first-screen routine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/pref_store.hpp"
#include "game/ads/ad_sdk.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/ads/scripted_ad_sdk.hpp"
#include "game/records/save_record.hpp"
#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

using Mode = ScriptedAdSdk::Mode;
using Names = std::vector<std::string>;

constexpr const char* Script = "#NODE chapter_08\n甲：一\n#NODE chapter_26\n甲：二\n#NODE Chapter_08\n甲：三\n";

class AdTriggers : public ShellFixture {
 protected:
  AdTriggers() {
    SetAdSdkProvider([this](tv::Element& host) -> std::shared_ptr<AdSdk> {
      // The game of these tests has its media id (asked for before the first initialisation)
      if (auto* ads = host.GetComponent<TovalenTapTapInterstitialAds>(); ads && ads->mediaId <= 0) {
        ads->mediaId = 1234567;
      }
      return sdk;
    });
  }
  ~AdTriggers() override { SetAdSdkProvider(nullptr); }

  void ConsentOnRecord() { prefs->SetInt(TovalenRovuvuDE::PrivacyConsentKey, 1); }

  // Ads on and bound to a required consent; `more` changes further settings
  TovalenRovuvuDE* AddAdsStory(const std::function<void(TovalenRovuvuDE&)>& more = {}, bool start = true) {
    return AddStory(
        [&](TovalenRovuvuDE& s) {
          s.enableTapTapInterstitialAds = true;
          s.requirePrivacyConsent = true;
          s.startNodeId = "chapter_08";
          if (more) more(s);
        },
        Script, start);
  }

  TovalenTapTapInterstitialAds* Ads() const { return story->tapTapInterstitialAds; }
  std::size_t Mark() const { return Ads()->sdkCalls.size(); }
  Names CallNames(std::size_t from) const {
    Names out;
    for (std::size_t i = from; i < Ads()->sdkCalls.size(); ++i) out.push_back(Ads()->sdkCalls[i].call);
    return out;
  }
  int CountCalls(const std::string& name, std::size_t from = 0) const {
    int n = 0;
    for (const std::string& c : CallNames(from)) n += c == name;
    return n;
  }
  Names LoadQueries() const {
    Names out;
    for (const AdRequest& r : sdk->loadRequests()) out.push_back(r.query);
    return out;
  }
  std::string Held() const {
    return Ads()->loadedInterstitial && Ads()->loadedPlacement ? Ads()->loadedPlacement->placementId : std::string();
  }
  void RealSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  std::shared_ptr<ScriptedAdSdk> sdk = std::make_shared<ScriptedAdSdk>();
};

TEST_F(AdTriggers, TheControllerIsCreatedAtCreationAndTouchesNoSdkBeforeConsent) {
  sdk->SetInitMode(Mode::SyncOk);
  sdk->SetLoadMode(Mode::SyncOk);
  AddAdsStory();  // no consent on record: the privacy panel blocks
  ASSERT_NE(Ads(), nullptr);
  tv::Element* host = Ads()->element();
  EXPECT_EQ(host->name(), "TovalenTapTapInterstitialAds");
  EXPECT_EQ(host->parent(), nullptr);
  EXPECT_EQ(host->scene(), scene);
  EXPECT_EQ(Ads()->placements.size(), 9u);
  EXPECT_FALSE(Ads()->initializeOnAwake);
  EXPECT_TRUE(Ads()->blockAllSdkCallsBeforePrivacyConsent);
  EXPECT_FALSE(Ads()->requestPermissionAfterInit);
  EXPECT_TRUE(Ads()->requirePrivacyConsent);
  Frames(30);
  EXPECT_TRUE(Ads()->sdkCalls.empty());
  EXPECT_FALSE(Ads()->privacyConsentGranted);

  // Agreeing grants consent and initialises; every call is on record with consent
  Click("Button_PrivacyAgree");
  EXPECT_TRUE(Ads()->privacyConsentGranted);
  ASSERT_FALSE(Ads()->sdkCalls.empty());
  EXPECT_EQ(Ads()->sdkCalls[1].call, "initialize");
  for (const AdSdkCallRecord& c : Ads()->sdkCalls) EXPECT_TRUE(c.consent) << c.call;
  EXPECT_EQ(Held(), "ad_00_game_entry");
}

TEST_F(AdTriggers, ASceneControllerIsFoundAndConfiguredEveryTime) {
  TovalenTapTapInterstitialAds* sceneAds = nullptr;
  AddAdsStory([&](TovalenRovuvuDE&) {
    // Created in the same scene load, after the story: its creation step runs after the story's
    sceneAds = engine.CreateElement("SceneAds", nullptr, scene)->AddComponent<TovalenTapTapInterstitialAds>();
    sceneAds->initializeOnAwake = true;
    sceneAds->blockAllSdkCallsBeforePrivacyConsent = false;
    sceneAds->requestPermissionAfterInit = true;
    sceneAds->requirePrivacyConsent = false;
  });
  EXPECT_EQ(Ads(), sceneAds);
  EXPECT_EQ(Find("TovalenTapTapInterstitialAds"), nullptr);
  EXPECT_FALSE(sceneAds->initializeOnAwake);
  EXPECT_TRUE(sceneAds->blockAllSdkCallsBeforePrivacyConsent);
  EXPECT_FALSE(sceneAds->requestPermissionAfterInit);
  EXPECT_TRUE(sceneAds->requirePrivacyConsent);
  EXPECT_TRUE(sceneAds->sdkCalls.empty());

  sceneAds->requestPermissionAfterInit = true;
  story->requirePrivacyConsent = false;
  story->EnsureTapTapInterstitialAds();
  EXPECT_FALSE(sceneAds->requestPermissionAfterInit);
  EXPECT_FALSE(sceneAds->requirePrivacyConsent);
}

TEST_F(AdTriggers, WithAdsOffASceneControllerIsLeftAlone) {
  ConsentOnRecord();
  TovalenTapTapInterstitialAds* sceneAds = nullptr;
  AddAdsStory([&](TovalenRovuvuDE& s) {
    s.enableTapTapInterstitialAds = false;
    sceneAds = engine.CreateElement("SceneAds", nullptr, scene)->AddComponent<TovalenTapTapInterstitialAds>();
    sceneAds->requestPermissionAfterInit = true;
    sceneAds->sdk = sdk;
  });
  story->StartNode("chapter_08");
  Frames(400);
  EXPECT_TRUE(sceneAds->requestPermissionAfterInit);
  EXPECT_FALSE(sceneAds->privacyConsentGranted);
  EXPECT_TRUE(sceneAds->sdkCalls.empty());
}

TEST_F(AdTriggers, ANewGameTriggersTheStartNodeThenStartsTheFirstScreenRoutine) {
  ConsentOnRecord();
  sdk->SetInitMode(Mode::SyncOk);
  sdk->SetLoadMode(Mode::SyncOk);
  // With the intro playing the main menu has not started the first-screen routine yet
  AddAdsStory([](TovalenRovuvuDE& s) { s.playIntroOnLaunch = true; });
  ASSERT_EQ(LoadQueries(), (Names{"ad_00_game_entry"}));
  EXPECT_FALSE(story->firstGameScreenAdRequested);

  story->BeginNewGameAfterName();
  // The start node's trigger replaced the held advertisement with its own; then the
  // first-screen routine started
  EXPECT_EQ(LoadQueries(), (Names{"ad_00_game_entry", "ad_01_chapter_08"}));
  EXPECT_EQ(Held(), "ad_01_chapter_08");
  EXPECT_TRUE(story->firstGameScreenAdRequested);
  EXPECT_EQ(story->currentNode->nodeId, "chapter_08");

  // Its first attempt after one frame loads the first-screen placement, a later one shows it
  RealSeconds(1.2);
  EXPECT_EQ(LoadQueries(), (Names{"ad_00_game_entry", "ad_01_chapter_08", "ad_00_game_entry"}));
  EXPECT_TRUE(Ads()->shownPlacementIds.contains("ad_00_game_entry"));
  EXPECT_EQ(CountCalls("show"), 1);
}

TEST_F(AdTriggers, NodeEntryAsksForThePlacementOfExactlyThatId) {
  ConsentOnRecord();
  sdk->SetInitMode(Mode::SyncOk);
  sdk->SetLoadMode(Mode::SyncOk);
  AddAdsStory([](TovalenRovuvuDE& s) { s.showTapTapAdOnFirstGameScreen = false; });
  ASSERT_EQ(Held(), "ad_00_game_entry");

  // Loading a save at chapter_26 asks for its placement at load time
  const std::string key = std::string(TovalenRovuvuDE::SavePrefix) + "3";
  prefs->SetString(key, WriteSaveRecord(VNSave{"chapter_26", 0, "zu", "", "", ""}));
  ASSERT_TRUE(story->Load(key));
  EXPECT_EQ(story->currentNode->nodeId, "chapter_26");
  EXPECT_EQ(LoadQueries().back(), "ad_03_chapter_26");
  EXPECT_EQ(Held(), "ad_03_chapter_26");

  // A node id differing only in letter case asks for nothing
  std::size_t mark = Mark();
  story->StartNode("Chapter_08");
  EXPECT_EQ(story->currentNode->nodeId, "Chapter_08");
  EXPECT_TRUE(CallNames(mark).empty());

  // The node is entered whatever the controller answers
  story->StartNode("chapter_26");
  EXPECT_EQ(story->currentNode->nodeId, "chapter_26");
  EXPECT_TRUE(Ads()->shownPlacementIds.contains("ad_03_chapter_26"));
}

struct WindowCase {
  float retrySeconds;
  int minAttempts, maxAttempts;
};
class FirstScreenWindow : public AdTriggers, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(FirstScreenWindow, AttemptsEveryHalfSecondOfRealTimeWithinTheWindow) {
  const WindowCase c = GetParam();
  ConsentOnRecord();
  // Initialisation never answers: every attempt is refused and asks the SDK once
  AddAdsStory([&](TovalenRovuvuDE& s) { s.firstGameScreenAdRetrySeconds = c.retrySeconds; });
  const std::size_t mark = Mark();
  EXPECT_TRUE(story->firstGameScreenAdRequested);
  // Game time stopped: the routine keeps its real-time schedule
  engine.clock.timeScale = 0;
  RealSeconds(8);
  const int attempts = CountCalls("isInitialized", mark);
  EXPECT_GE(attempts, c.minAttempts);
  EXPECT_LE(attempts, c.maxAttempts);

  // Showing the menu again starts no second routine
  story->ShowMainMenu();
  RealSeconds(2);
  EXPECT_EQ(CountCalls("isInitialized", mark), attempts);
}

INSTANTIATE_TEST_SUITE_P(AdTriggers, FirstScreenWindow,
                         ::testing::Values(WindowCase{0, 1, 2}, WindowCase{-3, 1, 2}, WindowCase{5, 10, 11}));

struct LateCase {
  double loadedAfter;
  bool shown;
};
class FirstScreenLateLoad : public AdTriggers, public ::testing::WithParamInterface<LateCase> {};

TEST_P(FirstScreenLateLoad, ShowsOnlyWhenTheAdvertisementArrivesInsideTheWindow) {
  const LateCase c = GetParam();
  ConsentOnRecord();
  sdk->SetInitMode(Mode::SyncOk);
  sdk->SetLoadMode(Mode::Defer);
  AddAdsStory();
  ASSERT_EQ(sdk->pendingLoads(), 1);
  RealSeconds(c.loadedAfter);
  std::string error;
  ASSERT_TRUE(sdk->CompleteLoad(true, "", &error));
  RealSeconds(3);
  EXPECT_EQ(Ads()->shownPlacementIds.contains("ad_00_game_entry"), c.shown);
  // Not shown: it stays loaded for its placement
  if (!c.shown) {
    EXPECT_EQ(Held(), "ad_00_game_entry");
  }
}

INSTANTIATE_TEST_SUITE_P(AdTriggers, FirstScreenLateLoad, ::testing::Values(LateCase{2, true}, LateCase{6, false}));

}  // namespace
}  // namespace tovalen
