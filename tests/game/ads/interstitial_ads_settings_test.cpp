/*
 * These tests load the ad controller's settings from scene JSON and check what lands in its
 * fields, which values are refused, and how a snapshot reports its state. Most of them wrap a
 * settings object in a one-element scene, run it through the scene loader and read the component
 * back from the engine. One test applies settings to a controller that already exists, and another
 * lets a story component refer to the controller by element name. The component types must be
 * registered before a scene is loaded, which the fixture does in its constructor.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/scene_file/scene_loader.hpp"
#include "game/ads/ads_snapshot.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/ads/scripted_ad_sdk.hpp"
#include "game/game_components.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

using nlohmann::json;

// Wraps the settings in the smallest scene the tests need: one element named "Ads" holding one
// controller. The name matters to the story test, which refers to the controller by it.
json SceneWith(json settings) {
  return json{{"name", "S"},
              {"elements", json::array({{{"name", "Ads"},
                                         {"components", json::array({{{"type", "TovalenTapTapInterstitialAds"},
                                                                      {"settings", std::move(settings)}}})}}})}};
}

class AdsSettings : public ::testing::Test {
 protected:
  // Runs anew for each test, since gtest builds a fresh fixture every time. The scene names its
  // components by type string, so registration has to come before the first load.
  AdsSettings() {
    engine.log.echoToStderr = false;
    RegisterGameComponentTypes();
  }
  // Returns null when the load fails, whatever controllers the engine may hold. The error text is
  // copied out on success too, so a caller that passes a string can't mistake an old message for a
  // new one.
  TovalenTapTapInterstitialAds* Load(json settings, std::string* error = nullptr) {
    tv::scene::LoadResult r = tv::scene::LoadSceneJson(engine, SceneWith(std::move(settings)), "ads.scene.json");
    if (error) *error = r.error;
    return r ? engine.FindActiveComponent<TovalenTapTapInterstitialAds>() : nullptr;
  }
  tv::Engine engine;
};

// Most values differ from the defaults pinned in the controller tests, such as 30.5 against 180
// seconds, so a setting that was skipped would show. The media id is 2^53 + 1: a detour through
// double would give 9007199254740992 and fail the comparison.
TEST_F(AdsSettings, EverySettingIsReadByItsFieldName) {
  TovalenTapTapInterstitialAds* ads = Load({
      {"enableAds", false},
      {"initializeOnAwake", true},
      {"requirePrivacyConsent", false},
      {"blockAllSdkCallsBeforePrivacyConsent", false},
      {"requestPermissionAfterInit", true},
      {"debugLog", true},
      {"mediaId", 9007199254740993LL},
      {"mediaName", "N"},
      {"mediaKey", "K"},
      {"mediaVersion", "2"},
      {"gameChannel", "c"},
      {"subChannel", "s"},
      {"tapClientId", "id"},
      {"shakeEnabled", true},
      {"allowIDFAAccess", true},
      {"useSimulatedSdk", true},
      {"preloadOnStart", false},
      {"showEachPlacementOncePerSession", false},
      {"minimumSecondsBetweenShows", 30.5},
      {"interstitialSlotId", "7654321"},
      {"placements", json::array({{{"placementId", "p"}, {"triggerNodeId", "t"}, {"slotId", "5"}},
                                  {{"enabled", false}, {"placementId", "q"}}})},
  });
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(ads->enableAds);
  EXPECT_TRUE(ads->initializeOnAwake);
  EXPECT_FALSE(ads->requirePrivacyConsent);
  EXPECT_FALSE(ads->blockAllSdkCallsBeforePrivacyConsent);
  EXPECT_TRUE(ads->requestPermissionAfterInit);
  EXPECT_TRUE(ads->debugLog);
  EXPECT_EQ(ads->mediaId, 9007199254740993LL);  // past double precision: read as an integer
  EXPECT_EQ(ads->mediaName, "N");
  EXPECT_EQ(ads->mediaKey, "K");
  EXPECT_EQ(ads->mediaVersion, "2");
  EXPECT_EQ(ads->gameChannel, "c");
  EXPECT_EQ(ads->subChannel, "s");
  EXPECT_EQ(ads->tapClientId, "id");
  EXPECT_TRUE(ads->shakeEnabled);
  EXPECT_TRUE(ads->allowIDFAAccess);
  EXPECT_TRUE(ads->useSimulatedSdk);
  EXPECT_FALSE(ads->preloadOnStart);
  EXPECT_FALSE(ads->showEachPlacementOncePerSession);
  EXPECT_FLOAT_EQ(ads->minimumSecondsBetweenShows, 30.5f);
  EXPECT_EQ(ads->interstitialSlotId, "7654321");
  // A row may leave fields out: the second gives only enabled and placementId, and it's still
  // accepted and kept in order.
  ASSERT_EQ(ads->placements.size(), 2u);
  EXPECT_EQ(ads->placements[0], (InterstitialPlacement{"p", "t", "5"}));
  EXPECT_FALSE(ads->placements[1].enabled);
  EXPECT_EQ(ads->placements[1].placementId, "q");
}

// The scene gives no placements, so the default rows are built, and they must carry the slot id
// from the scene. Rows filled before that setting was read, and not refreshed, would keep the old
// id.
TEST_F(AdsSettings, TheSharedSlotIdReachesTheDefaultPlacements) {
  TovalenTapTapInterstitialAds* ads = Load({{"interstitialSlotId", "7654321"}});
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->placements, TovalenTapTapInterstitialAds::DefaultPlacements("7654321"));
}

// A wrong type isn't converted: 1.5 isn't rounded and the text "123" isn't parsed.
// 18446744073709551615 is 2^64 - 1, above the signed limit of 9223372036854775807, so it's refused
// instead of wrapping to -1. Unknown names are errors both at the top level and inside a placement
// row.
TEST_F(AdsSettings, BadValuesAreErrorsNamingTheSetting) {
  struct Case {
    json settings;
    const char* fragment;
  } cases[] = {
      {{{"mediaId", 1.5}}, "/mediaId"},
      {{{"mediaId", "123"}}, "/mediaId"},
      {{{"mediaId", 18446744073709551615ULL}}, "fits 64 bits"},
      {{{"mediaKeys", "x"}}, "unknown setting name \"mediaKeys\""},
      {{{"placements", json::array({{{"slot", "1"}}})}}, "unknown setting name \"slot\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Load(c.settings, &error), nullptr) << c.settings;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST_F(AdsSettings, TheStoryTakesTheSceneControllerByReference) {
  json scene = SceneWith({{"mediaId", 5}});
  // The reference is written as the element's name, and the loaded field points at the controller
  // component on that element. The media id of 5 shows that it's the one configured by this scene.
  scene["elements"].push_back(
      {{"name", "Story"},
       {"components",
        json::array(
            {{{"type", "TovalenRovuvuDE"},
              {"settings", {{"tapTapInterstitialAds", "Ads"}, {"scriptAsset", {{"text", "#NODE a\n甲：一"}}}}}}})}});
  tv::scene::LoadResult r = tv::scene::LoadSceneJson(engine, scene, "ads.scene.json");
  ASSERT_TRUE(r) << r.error;
  auto* story = engine.FindActiveComponent<TovalenRovuvuDE>();
  ASSERT_NE(story, nullptr);
  ASSERT_NE(story->tapTapInterstitialAds, nullptr);
  EXPECT_EQ(story->tapTapInterstitialAds->element()->name(), "Ads");
  EXPECT_EQ(story->tapTapInterstitialAds->mediaId, 5);
}

// Unlike Load, this path starts from a controller whose creation has already filled the default
// rows, so a new slot id has to be carried into rows that exist.
TEST_F(AdsSettings, ALiveControllerTakesSettingsThroughTheSameReader) {
  auto* ads =
      engine.CreateElement("Ads", nullptr, engine.CreateScene("S"))->AddComponent<TovalenTapTapInterstitialAds>();
  std::string error;
  ASSERT_TRUE(ApplyInterstitialAdsSettings(*ads, {{"mediaId", 77}, {"interstitialSlotId", "1234567"}}, &error))
      << error;
  EXPECT_EQ(ads->mediaId, 77);
  // Default rows follow the new shared slot id
  EXPECT_EQ(ads->placements, TovalenTapTapInterstitialAds::DefaultPlacements("1234567"));

  // Rows of the game's own stay
  ads->placements = {InterstitialPlacement{"own", "t", "9"}};
  // The row keeps slot "9" although the shared id changes, because the list no longer holds the
  // default rows.
  ASSERT_TRUE(ApplyInterstitialAdsSettings(*ads, {{"interstitialSlotId", "7654321"}}, &error));
  EXPECT_EQ(ads->placements, (std::vector<InterstitialPlacement>{{"own", "t", "9"}}));

  EXPECT_FALSE(ApplyInterstitialAdsSettings(*ads, {{"minimumSecondsBetweenShows", "soon"}}, &error));
  EXPECT_NE(error.find("/minimumSecondsBetweenShows"), std::string::npos) << error;
  EXPECT_FALSE(ApplyInterstitialAdsSettings(*ads, {{"nope", 1}}, &error));
  EXPECT_NE(error.find("unknown setting name \"nope\""), std::string::npos) << error;
}

TEST_F(AdsSettings, TheSnapshotShowsTheAuditAndTheFlags) {
  // Without a controller: no SDK call, nothing else known
  json none = AdsSnapshot(nullptr);
  EXPECT_EQ(none["sdkCalls"], json::array());
  // The member count is part of the contract: sdkCalls plus eight members that are null without a
  // controller. A new snapshot member means changing this number.
  EXPECT_EQ(none.size(), 9u);
  for (const auto& [member, value] : none.items()) {
    if (member != "sdkCalls") {
      EXPECT_TRUE(value.is_null()) << member;
    }
  }
  auto* ads =
      engine.CreateElement("Ads", nullptr, engine.CreateScene("S"))->AddComponent<TovalenTapTapInterstitialAds>();
  ads->mediaId = 1234567;
  auto sdk = std::make_shared<ScriptedAdSdk>();
  sdk->SetInitMode(ScriptedAdSdk::Mode::SyncOk);
  sdk->SetLoadMode(ScriptedAdSdk::Mode::SyncOk);
  ads->sdk = sdk;
  json before = AdsSnapshot(ads);
  EXPECT_EQ(before["sdkCalls"], json::array());
  EXPECT_EQ(before["loadedPlacement"], nullptr);
  EXPECT_EQ(before["lastShowTime"], -9999);

  // Moves the clock to 2 so that the times below can be told from zero. The show is allowed
  // because 2 - (-9999) = 10001 seconds, well over the 180 second minimum.
  engine.Step(2);
  ads->GrantPrivacyConsentAndInitialize();
  ASSERT_TRUE(ads->TryShowPlacement("game_entry"));
  json j = AdsSnapshot(ads);
  // Consent is already true in the very first record, so the grant is stored before the SDK is
  // asked anything.
  EXPECT_EQ(j["sdkCalls"][0],
            (json{{"call", "isInitialized"}, {"args", json::array()}, {"realtime", 2.0}, {"consent", true}}));
  EXPECT_EQ(j["initialized"], true);
  EXPECT_EQ(j["initializing"], false);
  EXPECT_EQ(j["loading"], false);
  EXPECT_EQ(j["privacyConsentGranted"], true);
  // The placement is still reported as loaded while its ad is on screen, next to showing being
  // true, because the ad is held until it closes.
  EXPECT_EQ(j["loadedPlacement"], "ad_00_game_entry");
  EXPECT_EQ(j["shownPlacementIds"], json::array({"ad_00_game_entry"}));
  EXPECT_EQ(j["lastShowTime"], 2.0);
  EXPECT_EQ(j["showing"], true);
  EXPECT_EQ(j.dump().find(ads->mediaKey), std::string::npos);
}

}  // namespace
}  // namespace tovalen
