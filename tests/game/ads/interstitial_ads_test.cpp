/*
 * These tests drive the ad controller through consent, initialisation, loading, showing and
 * closing, and compare the calls it makes with the record it keeps in sdkCalls. A grant asks
 * whether the SDK is initialised, initialises it, creates a loader and preloads the first eligible
 * placement; a trigger then shows the held ad or starts a load for a later trigger. Closing an ad
 * destroys it and preloads the next placement not yet shown. The scripted SDK answers inside the
 * call or when the test completes it, so its modes must be set before the call they affect. Tests
 * that need a clock starting at zero build their own engine.
 */
#include "game/ads/interstitial_ads.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "ads_fixture.hpp"

namespace tovalen {
namespace {

class Controller : public AdsFixture {};

// Listed in the order of the default rows, so index i here belongs to row i. The test that shows
// all nine also relies on this order, because each close preloads the next row.
const char* const DefaultTriggers[] = {"game_entry", "chapter_08", "chapter_17", "chapter_26", "chapter_35",
                                       "chapter_44", "chapter_53", "chapter_62", "chapter_71"};

// Settings, placements

TEST(InterstitialAdsDefaults, SettingsAndTheNineDefaultPlacements) {
  // Built without an element, so no creation step runs. That is why placements stays empty here
  // until EnsureDefaultPlacements is called, while the fixture's controller already has nine rows.
  TovalenTapTapInterstitialAds a;
  EXPECT_TRUE(a.enableAds);
  EXPECT_FALSE(a.initializeOnAwake);
  EXPECT_TRUE(a.requirePrivacyConsent);
  EXPECT_TRUE(a.blockAllSdkCallsBeforePrivacyConsent);
  EXPECT_FALSE(a.requestPermissionAfterInit);
  EXPECT_FALSE(a.debugLog);
  EXPECT_EQ(a.mediaId, 0);  // not configured
  EXPECT_EQ(a.mediaName, "Tovalen TapTap Android");
  EXPECT_EQ(a.mediaVersion, "1");
  EXPECT_EQ(a.gameChannel, "taptap2");
  EXPECT_EQ(a.subChannel, "release");
  EXPECT_EQ(a.tapClientId, "");
  EXPECT_FALSE(a.shakeEnabled);
  EXPECT_FALSE(a.allowIDFAAccess);
  EXPECT_TRUE(a.preloadOnStart);
  EXPECT_TRUE(a.showEachPlacementOncePerSession);
  EXPECT_FLOAT_EQ(a.minimumSecondsBetweenShows, 180);
  EXPECT_TRUE(a.placements.empty());  // filled at creation
  // Far enough in the past for a show at clock 0 to pass the interval rule: 0 - (-9999) = 9999
  // seconds, against a minimum of 180.
  EXPECT_DOUBLE_EQ(a.lastShowTime, -9999);

  InterstitialPlacement blank;
  EXPECT_TRUE(blank.enabled);
  EXPECT_EQ(blank.placementId, "");
  InterstitialPlacement given("p", "t", "42");
  EXPECT_EQ(given, (InterstitialPlacement{"p", "t", "42"}));
  EXPECT_TRUE(given.enabled);
  EXPECT_EQ(given.triggerNodeId, "t");
  EXPECT_EQ(given.slotId, "42");

  // The slot id has to be set first, because filling the defaults copies it into each row.
  a.interstitialSlotId = "7654321";
  a.EnsureDefaultPlacements();
  const char* const ids[] = {"ad_00_game_entry", "ad_01_chapter_08", "ad_02_chapter_17",
                             "ad_03_chapter_26", "ad_04_chapter_35", "ad_05_chapter_44",
                             "ad_06_chapter_53", "ad_07_chapter_62", "ad_08_chapter_71"};
  ASSERT_EQ(a.placements.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(a.placements[i], (InterstitialPlacement{ids[i], DefaultTriggers[i], "7654321"})) << i;
  }
  // A list with rows stays as it is
  a.placements = {InterstitialPlacement{"x", "y", "1"}};
  a.EnsureDefaultPlacements();
  EXPECT_EQ(a.placements.size(), 1u);
}

// The fixture assigns the SDK only after AddComponent returns, so creation must get by without
// one.
TEST_F(Controller, CreationFillsDefaultsWithoutAnySdkCall) {
  EXPECT_EQ(ads->placements.size(), 9u);
  EXPECT_TRUE(ads->sdkCalls.empty());
}

// The result points into the placements vector, so it doesn't survive a change that reallocates
// the list. Disabled rows are returned as well, which leaves the check of enabled to the caller.
// The match is on exact text: neither case nor a missing leading zero is forgiven.
TEST_F(Controller, FindPlacementComparesExactlyAndReturnsDisabledRows) {
  ads->placements[1].enabled = false;
  EXPECT_EQ(ads->FindPlacement("chapter_08"), &ads->placements[1]);
  EXPECT_EQ(ads->FindPlacement("Chapter_08"), nullptr);
  EXPECT_EQ(ads->FindPlacement("chapter_8"), nullptr);
}

// The whole text must be one number, with blanks allowed only around it. Both ends of the signed
// 64-bit range parse, and one past the maximum gives no value instead of wrapping. Zero and
// negative numbers do parse here; they are refused later, when a load is asked for.
TEST(InterstitialAdsSlotId, ReadsA64BitSignedDecimalWithSpaceAndSign) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"1234567", 1234567},
      {"  1234567\t", 1234567},
      {"\n+42\r", 42},
      {"-5", -5},
      {"0", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"12x", std::nullopt},
      {"1 2", std::nullopt},
      {"1,000", std::nullopt},
      {"0x10", std::nullopt},
      {"1e6", std::nullopt},
      {"１２３", std::nullopt},  // full-width digits are not decimal digits here
  };
  for (const Case& c : cases) EXPECT_EQ(TovalenTapTapInterstitialAds::ParseSlotId(c.text), c.value) << c.text;
}

// Consent

TEST_F(Controller, WithoutConsentNothingReachesTheSdk) {
  // Both modes would succeed at once, so a call that slipped past the consent check would leave a
  // record or an initialised SDK behind. Each public way in is tried, including Preload with a row
  // handed to it directly.
  sdk->SetInitMode(Mode::SyncOk);
  sdk->SetLoadMode(Mode::SyncOk);
  ads->blockAllSdkCallsBeforePrivacyConsent = true;
  EXPECT_FALSE(ads->TryShowPlacement("game_entry"));
  ads->PreloadNextAvailable();
  ads->InitializeSdk();
  EXPECT_FALSE(ads->EnsureReady());
  ads->Preload(&ads->placements[0]);
  EXPECT_TRUE(ads->sdkCalls.empty());
  EXPECT_FALSE(sdk->IsInitialized());

  // A controller made to initialise at creation waits for consent too
  tv::Element* other = engine.CreateElement("Other", nullptr, scene);
  // Outside a scene load AddComponent runs the creation step at once, as the default rows in the
  // fixture show, and initializeOnAwake would then be set too late. Inside the bracket the SDK,
  // the media id and the flag are all in place before EndSceneLoad.
  engine.BeginSceneLoad();
  auto* eager = other->AddComponent<TovalenTapTapInterstitialAds>();
  eager->sdk = sdk;
  eager->mediaId = 1234567;
  eager->initializeOnAwake = true;
  engine.EndSceneLoad();
  EXPECT_TRUE(eager->sdkCalls.empty());

  // Granting starts initialisation; every call from then on is on record with consent
  ads->GrantPrivacyConsentAndInitialize();
  ASSERT_FALSE(ads->sdkCalls.empty());
  for (const AdSdkCallRecord& c : ads->sdkCalls) EXPECT_TRUE(c.consent) << c.call;
  EXPECT_EQ(Held(), "ad_00_game_entry");
}

TEST_F(Controller, ConsentNotRequiredWorksWithoutAGrant) {
  ads->requirePrivacyConsent = false;
  sdk->SetInitMode(Mode::SyncOk);
  sdk->SetLoadMode(Mode::SyncOk);
  ads->InitializeSdk();
  EXPECT_EQ(Held(), "ad_00_game_entry");
  EXPECT_TRUE(ads->TryShowPlacement("game_entry"));
  // The record holds the user's grant, not the outcome of HasPrivacyConsent, which is true here
  // because no consent is required.
  EXPECT_FALSE(ads->sdkCalls.front().consent);
}

// The rows agree with three rules. Consent holds if it isn't required or was granted. Ads can be
// used if they are enabled and consent holds. The SDK can be touched if ads are enabled and either
// consent holds or blocking is off. In the third row consent is missing but blocking is off, so
// only the last is true; in the fifth, consent holds but disabled ads make both of the others
// false.
TEST_F(Controller, RulesOfTheThreeChecks) {
  struct Case {
    bool enableAds, require, block, granted;
    bool hasConsent, canUse, canTouch;
  } cases[] = {
      {true, true, true, false, false, false, false},  {true, true, true, true, true, true, true},
      {true, true, false, false, false, false, true},  {true, false, true, false, true, true, true},
      {false, false, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    // The fields are written directly instead of through a grant, so the checks are read without
    // starting an initialisation.
    ads->enableAds = c.enableAds;
    ads->requirePrivacyConsent = c.require;
    ads->blockAllSdkCallsBeforePrivacyConsent = c.block;
    ads->privacyConsentGranted = c.granted;
    EXPECT_EQ(ads->HasPrivacyConsent(), c.hasConsent);
    EXPECT_EQ(ads->CanUseAds(), c.canUse);
    EXPECT_EQ(ads->CanTouchSdk(), c.canTouch);
  }
}

// Initialisation

TEST_F(Controller, InitialisationRecordsTheConfigurationWithoutTheMediaKey) {
  ads->mediaId = 9876543210LL;
  ads->mediaKey = "SecretKey0123456789";
  ads->tapClientId = "client-7";
  ads->shakeEnabled = true;
  // A failed initialisation ends the chain there, so the record holds just the two calls, with no
  // loader and no load after them.
  sdk->SetInitMode(Mode::SyncFail);
  ads->GrantPrivacyConsentAndInitialize();
  EXPECT_EQ(CallNames(), (Names{"isInitialized", "initialize"}));
  const nlohmann::json& args = ads->sdkCalls[1].args;
  EXPECT_EQ(args["mediaId"], 9876543210LL);
  EXPECT_EQ(args["mediaName"], "Tovalen TapTap Android");
  EXPECT_EQ(args["mediaVersion"], "1");
  EXPECT_EQ(args["gameChannel"], "taptap2");
  EXPECT_EQ(args["subChannel"], "release");
  EXPECT_EQ(args["debug"], true);
  EXPECT_EQ(args["shakeEnabled"], true);
  EXPECT_EQ(args["allowIDFAAccess"], false);
  EXPECT_EQ(args["tapClientId"], "client-7");
  EXPECT_FALSE(args.contains("mediaKey"));
  EXPECT_EQ(args.dump().find("SecretKey"), std::string::npos);
  // The SDK itself receives the key
  EXPECT_EQ(sdk->lastConfig().mediaKey, "SecretKey0123456789");
  EXPECT_EQ(sdk->lastConfig().tapClientId, std::optional<std::string>("client-7"));

  // An empty client id is passed as absent, not as an empty string, both in the record and in the
  // configuration the SDK gets. InitializeSdk can run again here because the first attempt failed
  // and the consent is still granted.
  ads->tapClientId.clear();
  ads->InitializeSdk();
  EXPECT_FALSE(ads->sdkCalls.back().args.contains("tapClientId"));
  EXPECT_FALSE(sdk->lastConfig().tapClientId.has_value());
}

// The SDK's own failure text may quote the key, so the controller has to mask it before logging.
// The expected line keeps the rest of the message, with *** where the key stood, which also proves
// that the message was logged at all.
TEST_F(Controller, TheMediaKeyNeverReachesTheLog) {
  ads->mediaKey = "SecretKey0123456789";
  sdk->SetInitMode(Mode::Defer);
  ads->GrantPrivacyConsentAndInitialize();
  std::string error;
  ASSERT_TRUE(sdk->CompleteInit(false, "rejected key SecretKey0123456789 for media", &error));
  EXPECT_EQ(LogCount("[Tovalen TapTap Ads] TapTap ad SDK init failed: rejected key *** for media"), 1);
  EXPECT_EQ(LogCount("SecretKey"), 0);
}

// The SDK is asked whether it's initialised before the media id is looked at, hence the single
// call in the record. The initializing flag must stay false: no answer will come to clear it, and
// a later attempt would be held back.
TEST_F(Controller, MediaIdNotConfiguredStopsBeforeInitialising) {
  // A game that never set its media id, 0, a negative id
  for (std::int64_t id : {TovalenTapTapInterstitialAds{}.mediaId, std::int64_t{0}, std::int64_t{-3}}) {
    engine.log.Clear();
    ads->mediaId = id;
    std::size_t mark = Mark();
    ads->GrantPrivacyConsentAndInitialize();
    EXPECT_EQ(CallNames(mark), (Names{"isInitialized"}));
    EXPECT_FALSE(ads->initializing);
    EXPECT_EQ(LogCount("[Tovalen TapTap Ads] TapTap ad mediaId is not configured."), 1);
  }
}

TEST_F(Controller, InitialisationFailingOnceIsRetriedByTheNextTrigger) {
  struct Case {
    const char* name;
    Mode firstAnswer;  // SyncFail: inside the call; Defer: answered later with a failure
  } cases[] = {{"inside the call", Mode::SyncFail}, {"later", Mode::Defer}};
  // Each case gets its own SDK and controller, because the first one ends with an initialised SDK
  // and a placement already shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.log.Clear();
    auto fresh = std::make_shared<ScriptedAdSdk>();
    tv::Element* e = engine.CreateElement(c.name, nullptr, scene);
    auto* a = e->AddComponent<TovalenTapTapInterstitialAds>();
    a->sdk = fresh;
    a->mediaId = 1234567;
    a->debugLog = true;
    fresh->SetInitMode(c.firstAnswer);
    fresh->SetLoadMode(Mode::SyncOk);
    a->GrantPrivacyConsentAndInitialize();
    std::string error;
    if (c.firstAnswer == Mode::Defer) {
      EXPECT_TRUE(a->initializing);
      // A second request while one is outstanding makes no second initialise
      a->InitializeSdk();
      EXPECT_EQ(fresh->pendingInits(), 1);
      ASSERT_TRUE(fresh->CompleteInit(false, "", &error));
    }
    EXPECT_FALSE(a->initializing);
    EXPECT_TRUE(engine.log.Contains("[Tovalen TapTap Ads] TapTap ad SDK init failed: "));

    // The trigger finds the SDK not initialised: it answers no and initialises again
    fresh->SetInitMode(Mode::Defer);
    EXPECT_FALSE(a->TryShowPlacement("game_entry"));
    EXPECT_TRUE(a->initializing);
    // Success runs the rest of the chain by itself: the loader is created and the first placement
    // is loaded, so the same trigger can now show it.
    ASSERT_TRUE(fresh->CompleteInit(true, "", &error));
    EXPECT_TRUE(a->sdkInitialized);
    EXPECT_NE(a->adNative, nullptr);
    ASSERT_TRUE(a->loadedPlacement);
    EXPECT_EQ(a->loadedPlacement->placementId, "ad_00_game_entry");
    EXPECT_TRUE(a->TryShowPlacement("game_entry"));
    int initializes = 0;
    for (const AdSdkCallRecord& r : a->sdkCalls) initializes += r.call == "initialize";
    // One failed attempt and one retry. In the deferred case the extra request made while the
    // first was outstanding must not raise this to three.
    EXPECT_EQ(initializes, 2);
  }
}

TEST_F(Controller, AnInitialisedSdkGetsANewLoaderAndPermissionsOnlyWhenAsked) {
  ads->requestPermissionAfterInit = true;
  MakeReady();
  // The preload and the load each check readiness
  EXPECT_EQ(CallNames(), (Names{"isInitialized", "initialize", "createAdNative", "requestPermissions", "isInitialized",
                                "isInitialized", "loadInterstitial"}));
  EXPECT_TRUE(engine.log.Contains("[Tovalen TapTap Ads] TapTap ad SDK initialized."));
  EXPECT_TRUE(engine.log.Contains("[Tovalen TapTap Ads] Interstitial loaded: ad_00_game_entry / slot " +
                                  ads->interstitialSlotId));
  // Initialising again finds the SDK initialised: a new loader, and the preload (nothing
  // new to load while one is held: it is replaced by a load of the same placement)
  std::size_t mark = Mark();
  // requestPermissionAfterInit is still on, yet no requestPermissions follows: permissions are
  // asked for after a real initialise, not when the SDK is found ready. The held ad is destroyed
  // before its replacement is requested.
  ads->InitializeSdk();
  EXPECT_EQ(CallNames(mark), (Names{"isInitialized", "createAdNative", "isInitialized", "isInitialized", "destroy",
                                    "loadInterstitial"}));
}

// Showing

TEST_F(Controller, TheFirstShowOfARunGoesThroughWhateverTheClock) {
  // The clock values fall around the 180 second minimum. Since lastShowTime starts at -9999, the
  // elapsed time is 9999 seconds at clock 0 and 10178 at 179, so the interval rule can't hold back
  // the first show.
  for (double clock : {0.0, 0.5, 179.0, 100000.0}) {
    SCOPED_TRACE(clock);
    tv::Engine e;
    e.log.echoToStderr = false;
    if (clock > 0) e.Step(clock);
    auto fresh = std::make_shared<ScriptedAdSdk>();
    fresh->SetInitMode(Mode::SyncOk);
    fresh->SetLoadMode(Mode::SyncOk);
    tv::Element* el = e.CreateElement("Ads", nullptr, e.CreateScene("S"));
    auto* a = el->AddComponent<TovalenTapTapInterstitialAds>();
    a->sdk = fresh;
    a->mediaId = 1234567;
    a->GrantPrivacyConsentAndInitialize();
    EXPECT_TRUE(a->TryShowPlacement("game_entry"));
    EXPECT_DOUBLE_EQ(a->lastShowTime, e.clock.realTimeSinceStartup());
    EXPECT_EQ(a->shownPlacementIds, (std::set<std::string>{"ad_00_game_entry"}));
    EXPECT_TRUE(a->showing);
  }
}

// The ad is checked with isLoaded and isValid before show is called. It stays held while on
// screen, because the controller still needs it to destroy it on close.
TEST_F(Controller, AShowRecordsTheChecksAndStaysHeldUntilClosed) {
  MakeReady();
  AdvanceReal(3);
  std::size_t mark = Mark();
  EXPECT_TRUE(ads->TryShowPlacement("game_entry"));
  EXPECT_EQ(CallNames(mark), (Names{"isInitialized", "isLoaded", "isValid", "show"}));
  EXPECT_TRUE(engine.log.Contains("[Tovalen TapTap Ads] Interstitial show requested: ad_00_game_entry"));
  EXPECT_TRUE(engine.log.Contains("[Tovalen TapTap Ads] Interstitial shown: ad_00_game_entry"));
  EXPECT_EQ(Held(), "ad_00_game_entry");
  EXPECT_TRUE(ads->showing);

  std::string error;
  ASSERT_TRUE(sdk->ClickShown(&error));
  EXPECT_TRUE(engine.log.Contains("[Tovalen TapTap Ads] Interstitial clicked: ad_00_game_entry"));
  mark = Mark();
  Close();
  // By now ad_00 is in shownPlacementIds, so the preload passes over it and takes ad_01. The two
  // readiness checks belong to the preload and to the load it starts.
  EXPECT_TRUE(engine.log.Contains("[Tovalen TapTap Ads] Interstitial closed: ad_00_game_entry"));
  // Released, then the next eligible placement loads
  EXPECT_EQ(CallNames(mark), (Names{"destroy", "isInitialized", "isInitialized", "loadInterstitial"}));
  EXPECT_EQ(Held(), "ad_01_chapter_08");
  EXPECT_FALSE(ads->showing);
}

TEST_F(Controller, TheMinimumIntervalIsExactlyAllowed) {
  struct Case {
    double after;
    bool shows;
  } cases[] = {{179.9, false}, {180.0, true}, {250.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    tv::Engine e;
    e.log.echoToStderr = false;
    // Real time made of frames, as a run has it
    for (int i = 0; i < 37; ++i) e.Step(1.0 / 60.0);
    auto fresh = std::make_shared<ScriptedAdSdk>();
    fresh->SetInitMode(Mode::SyncOk);
    fresh->SetLoadMode(Mode::SyncOk);
    auto* a = e.CreateElement("Ads", nullptr, e.CreateScene("S"))->AddComponent<TovalenTapTapInterstitialAds>();
    a->sdk = fresh;
    a->mediaId = 1234567;
    a->GrantPrivacyConsentAndInitialize();
    ASSERT_TRUE(a->TryShowPlacement("game_entry"));
    std::string error;
    ASSERT_TRUE(fresh->CloseShown(&error));
    ASSERT_EQ(a->loadedPlacement->placementId, "ad_01_chapter_08");
    // Turns the wait into frames of a sixtieth of a second: 179.9 gives 10794, 180 gives 10800 and
    // 250 gives 15000. Adding 1/60 that many times in floating point need not give exactly 180,
    // and a show at that boundary must still be allowed.
    const int frames = static_cast<int>(c.after * 60 + 0.5);
    const bool wholeFrames = std::abs(frames / 60.0 - c.after) < 1e-9;
    if (wholeFrames) {
      for (int i = 0; i < frames; ++i) e.Step(1.0 / 60.0);
    } else {
      e.Step(c.after);
    }
    // Taken just before the trigger, so the difference counts only the load that the refusal
    // starts.
    const std::size_t loadsBefore = fresh->loadRequests().size();
    EXPECT_EQ(a->TryShowPlacement("chapter_08"), c.shows);
    if (c.shows) {
      EXPECT_TRUE(a->shownPlacementIds.contains("ad_01_chapter_08"));
    } else {
      // Refused with a preload of the first eligible placement: the loaded one, again
      EXPECT_FALSE(a->shownPlacementIds.contains("ad_01_chapter_08"));
      ASSERT_EQ(fresh->loadRequests().size(), loadsBefore + 1);
      EXPECT_EQ(fresh->loadRequests().back().query, "ad_01_chapter_08");
      // The last record is the new load, so the held ad was released right before it. Without this
      // order two ads would be held for a moment.
      EXPECT_EQ(a->sdkCalls[a->sdkCalls.size() - 2].call, "destroy");
    }
  }
}

TEST_F(Controller, InsideTheIntervalWithALoadOutstandingNothingMoreIsRequested) {
  MakeReady();
  ASSERT_TRUE(ads->TryShowPlacement("game_entry"));
  // Switched after the first ad has loaded, so only the preload started by closing stays
  // unanswered.
  sdk->SetLoadMode(Mode::Defer);
  Close();
  ASSERT_TRUE(ads->loading);
  AdvanceReal(10);
  std::size_t mark = Mark();
  // The refusal comes before even the isInitialized check. With no load outstanding, the same
  // refusal would start a preload.
  EXPECT_FALSE(ads->TryShowPlacement("chapter_08"));
  EXPECT_TRUE(CallNames(mark).empty());
}

TEST_F(Controller, EachPlacementShowsOncePerRun) {
  MakeReady();
  ASSERT_TRUE(ads->TryShowPlacement("game_entry"));
  Close();
  AdvanceReal(1000);
  // A thousand seconds have passed, so the interval isn't what refuses this trigger: the placement
  // is already in shownPlacementIds, and that is decided before the SDK is asked anything.
  std::size_t mark = Mark();
  EXPECT_FALSE(ads->TryShowPlacement("game_entry"));
  EXPECT_TRUE(CallNames(mark).empty());

  // With the rule off, the same placement may show again once the interval has passed
  ads->showEachPlacementOncePerSession = false;
  EXPECT_FALSE(ads->TryShowPlacement("game_entry"));  // ad_01 held: replaced by a load of ad_00
  EXPECT_EQ(Held(), "ad_00_game_entry");
  EXPECT_TRUE(ads->TryShowPlacement("game_entry"));
}

TEST_F(Controller, UnknownDisabledOrEmptyTriggersMakeNoSdkCall) {
  MakeReady();
  ads->placements[1].enabled = false;
  // Covers an unknown trigger, a disabled row, a wrong case and an empty text. None of them may
  // disturb the ad already held, which a known trigger for another placement would replace.
  for (const char* trigger : {"nowhere", "chapter_08", "Game_Entry", ""}) {
    SCOPED_TRACE(trigger);
    std::size_t mark = Mark();
    EXPECT_FALSE(ads->TryShowPlacement(trigger));
    EXPECT_TRUE(CallNames(mark).empty());
    EXPECT_EQ(Held(), "ad_00_game_entry");
  }
  // Disabled rows are passed over by the preload chain as well
  ads->placements[0].enabled = false;
  // The held ad is dropped first so that the result below can only come from the new preload. With
  // rows 0 and 1 disabled, row 2 is the first eligible one.
  ads->CleanupLoadedAd();
  ads->PreloadNextAvailable();
  EXPECT_EQ(Held(), "ad_02_chapter_17");
}

// A trigger answers false when it has to load, even if the load completes inside the call; the ad
// is shown by a later trigger. Only one ad is held at a time, so the old one is destroyed before
// the new request.
TEST_F(Controller, AHeldAdOfAnotherPlacementIsReplaced) {
  MakeReady();
  ASSERT_EQ(Held(), "ad_00_game_entry");
  std::size_t mark = Mark();
  EXPECT_FALSE(ads->TryShowPlacement("chapter_26"));
  EXPECT_EQ(CallNames(mark), (Names{"isInitialized", "isInitialized", "destroy", "loadInterstitial"}));
  // The load is recorded as the slot id in number form followed by the placement id, which serves
  // as the query text.
  EXPECT_EQ(ads->sdkCalls.back().args,
            nlohmann::json::array({std::stoll(ads->interstitialSlotId), "ad_03_chapter_26"}));
  EXPECT_EQ(Held(), "ad_03_chapter_26");
  // Being replaced doesn't count as being shown, so ad_00 stays eligible for its own trigger.
  EXPECT_TRUE(ads->shownPlacementIds.empty());
  EXPECT_TRUE(ads->TryShowPlacement("chapter_26"));
}

// The load mode is left alone, and the load stays open until CompleteLoad. Meanwhile the request
// for ad_00 stands even when chapter_08 asks, so a trigger can't swap the placement being loaded.
TEST_F(Controller, ATriggerWhileLoadingStartsNoSecondLoad) {
  sdk->SetInitMode(Mode::SyncOk);
  ads->GrantPrivacyConsentAndInitialize();
  ASSERT_TRUE(ads->loading);
  ASSERT_EQ(LoadQueries(), (Names{"ad_00_game_entry"}));
  EXPECT_FALSE(ads->TryShowPlacement("game_entry"));
  EXPECT_FALSE(ads->TryShowPlacement("chapter_08"));
  ads->PreloadNextAvailable();
  EXPECT_EQ(LoadQueries(), (Names{"ad_00_game_entry"}));
  EXPECT_EQ(Held(), "");

  std::string error;
  ASSERT_TRUE(sdk->CompleteLoad(true, "", &error));
  EXPECT_FALSE(ads->loading);
  EXPECT_EQ(Held(), "ad_00_game_entry");
  EXPECT_TRUE(ads->TryShowPlacement("game_entry"));
}

TEST_F(Controller, AFailedLoadHoldsNothingAndIsNotRetriedByItself) {
  sdk->SetInitMode(Mode::SyncOk);
  ads->GrantPrivacyConsentAndInitialize();
  std::string error;
  ASSERT_TRUE(sdk->CompleteLoad(false, "no fill", &error));
  EXPECT_FALSE(ads->loading);
  EXPECT_EQ(Held(), "");
  EXPECT_TRUE(engine.log.Contains("[Tovalen TapTap Ads] Interstitial load failed: ad_00_game_entry / no fill"));
  // One frame of 30 seconds brings no new request, so there's no retry by timer; only a trigger
  // starts another load.
  AdvanceReal(30);
  EXPECT_EQ(sdk->pendingLoads(), 0);
  // The next trigger starts another load
  EXPECT_FALSE(ads->TryShowPlacement("game_entry"));
  EXPECT_EQ(sdk->pendingLoads(), 1);
}

TEST_F(Controller, AnInvalidSlotIdLogsOnceAndLoadsNothing) {
  // "0" and "-5" are valid numbers but not usable slot ids, and the last text is too large for 64
  // bits. All six end the same way: one log line and no request.
  for (const char* slot : {"abc", "0", "-5", "", "12.5", "99999999999999999999"}) {
    SCOPED_TRACE(slot);
    tv::Engine e;
    e.log.echoToStderr = false;
    auto fresh = std::make_shared<ScriptedAdSdk>();
    fresh->SetInitMode(Mode::SyncOk);
    fresh->SetLoadMode(Mode::SyncOk);
    auto* a = e.CreateElement("Ads", nullptr, e.CreateScene("S"))->AddComponent<TovalenTapTapInterstitialAds>();
    a->sdk = fresh;
    a->mediaId = 1234567;
    a->debugLog = true;
    // Only the first row is spoiled. The preload stops at that row instead of moving on to ad_01,
    // so nothing has been requested until another trigger asks.
    a->placements[0].slotId = slot;
    a->GrantPrivacyConsentAndInitialize();
    int lines = 0;
    for (const tv::LogEntry& l : e.log.entries()) {
      lines += l.text == std::string("[Tovalen TapTap Ads] Invalid TapTap interstitial slot id: ") + slot;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(fresh->loadRequests().empty());
    EXPECT_FALSE(a->loading);
    // Other placements still load when their own trigger asks
    EXPECT_FALSE(a->TryShowPlacement("chapter_08"));
    ASSERT_EQ(fresh->loadRequests().size(), 1u);
    EXPECT_EQ(fresh->loadRequests()[0].query, "ad_01_chapter_08");
  }
}

TEST_F(Controller, SlotIdsWithSpaceAndSignLoadByTheirNumber) {
  // The request uses the parsed number, while the log line keeps the setting's text as written,
  // with its blanks and sign.
  ads->placements[0].slotId = " +1234567\t";
  MakeReady();
  ASSERT_EQ(sdk->loadRequests().size(), 1u);
  EXPECT_EQ(sdk->loadRequests()[0].spaceId, 1234567);
  EXPECT_TRUE(engine.log.Contains("Interstitial loaded: ad_00_game_entry / slot  +1234567\t"));
}

TEST_F(Controller, AllNineShownThenNothingMore) {
  MakeReady();
  for (const char* trigger : DefaultTriggers) {
    SCOPED_TRACE(trigger);
    // Exactly the minimum interval each time, measured from the show in the previous pass. The ad
    // for this trigger is already held, because closing the last one preloaded the next row.
    AdvanceReal(180);
    ASSERT_TRUE(ads->TryShowPlacement(trigger));
    Close();
  }
  EXPECT_EQ(ads->shownPlacementIds.size(), 9u);
  EXPECT_EQ(Held(), "");
  EXPECT_FALSE(ads->loading);
  AdvanceReal(180);
  std::size_t mark = Mark();
  const std::size_t loads = sdk->loadRequests().size();
  for (const char* trigger : DefaultTriggers) EXPECT_FALSE(ads->TryShowPlacement(trigger));
  ads->PreloadNextAvailable();
  EXPECT_EQ(sdk->loadRequests().size(), loads);
  // With every placement shown, the controller may still ask whether the SDK is ready, but must
  // not load, show or destroy anything.
  for (const std::string& name : CallNames(mark)) EXPECT_EQ(name, "isInitialized");
}

TEST_F(Controller, ARefusedOrInvalidAdIsDestroyedAndLoadedAgain) {
  struct Case {
    const char* name;
    bool accept, valid;
    Names calls;
    bool failLogged;
  } cases[] = {
      {"refused",
       false,
       true,
       {"isInitialized", "isLoaded", "isValid", "show", "destroy", "isInitialized", "loadInterstitial"},
       true},
      {"not valid",
       true,
       false,
       {"isInitialized", "isLoaded", "isValid", "destroy", "isInitialized", "loadInterstitial"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.log.Clear();
    // The cases share one controller and one SDK, so the ad left by the previous pass is released
    // and a new one loaded before the refusal is set up. The mark is taken after that, which keeps
    // the setup out of the compared calls.
    ads->CleanupLoadedAd();
    ads->privacyConsentGranted = false;
    MakeReady();
    sdk->SetAcceptShow(c.accept);
    sdk->SetValid(c.valid);
    std::size_t mark = Mark();
    EXPECT_FALSE(ads->TryShowPlacement("game_entry"));
    EXPECT_EQ(CallNames(mark), c.calls);
    // A failure is logged only if show was called and refused; an ad that is no longer valid is
    // replaced without that line.
    EXPECT_EQ(LogCount("[Tovalen TapTap Ads] Interstitial show failed: ad_00_game_entry"), c.failLogged ? 1 : 0);
    // A failed attempt leaves no trace in the session rules: the placement may be tried again and
    // no new interval begins.
    EXPECT_TRUE(ads->shownPlacementIds.empty());
    EXPECT_DOUBLE_EQ(ads->lastShowTime, -9999);
    EXPECT_EQ(Held(), "ad_00_game_entry");
    sdk->SetAcceptShow(true);
    sdk->SetValid(true);
  }
}

// An answer inside the call arrives before that call has returned. The flags initializing and
// loading must therefore be raised before calling the SDK: raised afterwards, they would overwrite
// the cleared state and stay true in the first case. Both cases must also end with exactly one
// load.
TEST_F(Controller, CallbacksInsideTheCallLeaveTheSameStateAsLaterOnes) {
  struct Case {
    const char* name;
    Mode mode;
  } cases[] = {{"inside", Mode::SyncOk}, {"later", Mode::Defer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tv::Engine e;
    e.log.echoToStderr = false;
    auto fresh = std::make_shared<ScriptedAdSdk>();
    fresh->SetInitMode(c.mode);
    fresh->SetLoadMode(c.mode);
    auto* a = e.CreateElement("Ads", nullptr, e.CreateScene("S"))->AddComponent<TovalenTapTapInterstitialAds>();
    a->sdk = fresh;
    a->mediaId = 1234567;
    a->GrantPrivacyConsentAndInitialize();
    std::string error;
    if (c.mode == Mode::Defer) {
      EXPECT_TRUE(a->initializing);
      ASSERT_TRUE(fresh->CompleteInit(true, "", &error));
      EXPECT_TRUE(a->loading);
      ASSERT_TRUE(fresh->CompleteLoad(true, "", &error));
    }
    EXPECT_FALSE(a->initializing);
    EXPECT_FALSE(a->loading);
    ASSERT_TRUE(a->loadedPlacement);
    EXPECT_EQ(a->loadedPlacement->placementId, "ad_00_game_entry");
    EXPECT_EQ(fresh->loadRequests().size(), 1u);
    EXPECT_TRUE(a->TryShowPlacement("game_entry"));
  }
}

// If loading stayed true here, later triggers and preloads would be turned away as though a
// request were still open.
TEST_F(Controller, AFailureInsideTheLoadCallClearsLoadingAtOnce) {
  sdk->SetInitMode(Mode::SyncOk);
  sdk->SetLoadMode(Mode::SyncFail);
  ads->GrantPrivacyConsentAndInitialize();
  EXPECT_FALSE(ads->loading);
  EXPECT_EQ(Held(), "");
  EXPECT_TRUE(engine.log.Contains("Interstitial load failed: ad_00_game_entry / scripted failure"));
}

// The whole close sequence runs before show returns. The placement must already count as shown
// when the close picks the next one, or ad_00 would be loaded again. The code after show must not
// set showing back to true or drop the new ad_01.
TEST_F(Controller, ClosedInsideTheShowCallPreloadsTheNextPlacement) {
  MakeReady();
  sdk->SetCloseInsideShow(true);
  EXPECT_TRUE(ads->TryShowPlacement("game_entry"));
  EXPECT_TRUE(ads->shownPlacementIds.contains("ad_00_game_entry"));
  EXPECT_FALSE(ads->showing);
  EXPECT_EQ(LoadQueries(), (Names{"ad_00_game_entry", "ad_01_chapter_08"}));
  EXPECT_EQ(Held(), "ad_01_chapter_08");
  EXPECT_TRUE(engine.log.Contains("Interstitial closed: ad_00_game_entry"));
}

TEST_F(Controller, AnswersAfterTheControllerIsGoneAreDropped) {
  sdk->SetInitMode(Mode::SyncOk);
  ads->GrantPrivacyConsentAndInitialize();
  ASSERT_EQ(sdk->pendingLoads(), 1);
  // The fixture shares ownership of the SDK, so it and its pending load outlive the controller. A
  // frame runs before the answer arrives, and the answer must then not touch the destroyed
  // component.
  engine.Destroy(host);
  AdvanceReal(1.0 / 60.0);
  std::string error;
  EXPECT_TRUE(sdk->CompleteLoad(true, "", &error));  // nothing left to call back: no crash
}

TEST_F(Controller, DebugLogIsSilentByDefault) {
  ads->debugLog = false;
  // A media id of 0 makes the grant produce a log line when debugLog is on, so the empty log
  // proves that the switch also covers the controller's own messages, not just direct DebugLog
  // calls.
  ads->mediaId = 0;
  ads->GrantPrivacyConsentAndInitialize();
  ads->DebugLog("anything");
  EXPECT_TRUE(engine.log.entries().empty());
  ads->debugLog = true;
  ads->DebugLog("hello");
  ASSERT_EQ(engine.log.entries().size(), 1u);
  EXPECT_EQ(engine.log.entries()[0].text, "[Tovalen TapTap Ads] hello");
  EXPECT_EQ(engine.log.entries()[0].level, tv::LogLevel::Info);
}

// With both answers arriving inside the call, the chain from initialisation to load runs without a
// frame in between, so each record carries the same time of 12.5 seconds.
TEST_F(Controller, TheAuditRecordsTheRealTimeOfEachCall) {
  AdvanceReal(12.5);
  MakeReady();
  for (const AdSdkCallRecord& c : ads->sdkCalls) EXPECT_DOUBLE_EQ(c.realtime, 12.5) << c.call;
}

}  // namespace
}  // namespace tovalen
