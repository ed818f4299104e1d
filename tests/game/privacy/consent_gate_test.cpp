// The consent gate: where consent comes from, the start decision, the blocking and the
// reading panel, agreeing (committed before start-up goes on), refusing, the Android
// host's consent and its failure, and the desktop preview.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <SDL2/SDL.h>

#include "engine/backend/sdl/window/sdl_input.hpp"
#include "engine/backend/sdl/window/viewport.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/rect_layout.hpp"
#include "game/privacy/privacy_fixture.hpp"

namespace tovalen {
namespace {

class ConsentGate : public PrivacyFixture {
 protected:
  // Counts warnings over the whole log of the test, start-up included, so a check for 0 or 1 also
  // catches a warning that is repeated.
  int Warnings() const {
    int n = 0;
    for (const tv::LogEntry& e : engine.log.entries()) n += e.level == tv::LogLevel::Warning;
    return n;
  }
};

// Each row asks HasPrivacyConsent once and counts how often the host was read. A stored 1 settles
// the matter without the host; the other stored values tried, or a missing key, go on to the host
// if useAndroidNativePrivacyGate is on. With a stored 2 and a consenting host the answer is yes
// after one read; with no key, the gate off and a consenting host it is no after zero reads.
TEST_F(ConsentGate, ConsentComesFromTheStoredOneOrTheAndroidHost) {
  struct Case {
    const char* name;
    std::optional<int> stored;  // nullopt: no key
    bool useHost;
    bool hostConsent;
    bool expected;
    int hostReads;
  };
  const Case cases[] = {
      {"nothing anywhere", std::nullopt, true, false, false, 1},
      {"stored 1", 1, true, false, true, 0},
      {"stored 2 is no consent", 2, true, false, false, 1},
      {"stored 0 is no consent", 0, false, false, false, 0},
      {"host consent, key missing", std::nullopt, true, true, true, 1},
      {"host consent after a stored 2", 2, true, true, true, 1},
      {"host gate off: the host is never asked", std::nullopt, false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs->DeleteKey(ConsentKey);
    if (c.stored) prefs->SetInt(ConsentKey, *c.stored);
    // Committed first, so that the check for unsaved changes at the end of the pass sees only what
    // the reading did.
    prefs->Save();
    host = ScriptedAndroidHost{};
    host.answer.value = c.hostConsent;
    engine.android = &host;
    // One story serves all rows. It is added without starting, so the start decision cannot add a
    // host read to the first row's count.
    if (!story) AddStory({}, false);
    story->useAndroidNativePrivacyGate = c.useHost;

    EXPECT_EQ(story->HasPrivacyConsent(), c.expected);
    // Checked before the next call to the gate, which may ask the host again.
    EXPECT_EQ(host.reads, c.hostReads);
    if (c.hostReads > 0) {
      EXPECT_EQ(host.lastPrefsName, "TovalenRovuvuDE_Privacy");
      EXPECT_EQ(host.lastKey, "privacy_accepted_android_native_v1");
      EXPECT_FALSE(host.lastFallback);
    }
    EXPECT_EQ(story->CanTouchAdSdkAfterPrivacyConsent(), c.expected);
    // Reading never writes
    EXPECT_EQ(prefs->HasKey(ConsentKey), c.stored.has_value());
    EXPECT_FALSE(prefs->hasUnsavedChanges());
  }
  story->enableTapTapInterstitialAds = false;
  prefs->SetInt(ConsentKey, 1);
  EXPECT_FALSE(story->CanTouchAdSdkAfterPrivacyConsent()) << "advertising off: never touched";
}

TEST_F(ConsentGate, StoredTwoShowsOnlyTheBlockingPanel) {
  prefs->SetInt(ConsentKey, 2);
  prefs->Save();
  introRoot->SetActive(true);
  menuRoot->SetActive(true);
  settingsRoot->SetActive(true);
  AddStory();

  ASSERT_TRUE(PanelShown());
  EXPECT_TRUE(story->privacyBlockingMode);
  EXPECT_TRUE(story->inMenu);
  for (tv::Element* root : {introRoot, menuRoot, gameRoot, settingsRoot}) {
    EXPECT_FALSE(root->activeSelf()) << root->name();
  }
  EXPECT_EQ(LabelOf(story->privacyAgreeButton), "同意并进入");
  EXPECT_EQ(LabelOf(story->privacyRejectButton), "不同意并退出");
  EXPECT_EQ(prefs->GetInt(ConsentKey), 2);

  // Per-frame input does nothing while the panel is up: Escape on a menu screen would quit
  KeyFrame(tv::Key::Escape);
  KeyFrame(tv::Key::Space);
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_TRUE(PanelShown());
}

// The host's consent is used without being copied into the store, so the key stays missing and a
// later start has to ask the host again.
TEST_F(ConsentGate, HostConsentGoesStraightOnAndWritesNothing) {
  host.answer.value = true;
  engine.android = &host;
  AddStory();

  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(introRoot->activeSelf());
  EXPECT_FALSE(prefs->HasKey(ConsentKey));
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(ConsentGate, AgreeingCommitsConsentBeforeTheIntroOrMenuShows) {
  const std::string file = (TempDir() / "prefs.sqlite3").string();
  // A store on a real file replaces the fixture's, because the check needs a second reader of that
  // file. engine.prefs is a plain pointer and has to follow each change of the owner.
  prefs = tv::PrefStore::Open(file, &engine.log);
  engine.prefs = prefs.get();

  for (bool intro : {true, false}) {
    SCOPED_TRACE(intro ? "intro" : "main menu");
    tv::Element* next = intro ? introRoot : menuRoot;
    // What a second reader of the file sees at the moment the next screen appears
    std::optional<int> onDisk;
    // Starts as true, so the check below can pass only if the probe ran and found nothing pending.
    bool pendingInMemory = true;
    auto* probe = next->AddComponent<OnEnableProbe>();
    // Runs inside the click, at the moment the next screen is activated. It leaves onDisk at
    // nullopt if the screen never appeared, and sets 0 if it appeared before the commit or 1 if
    // the consent was already in the file.
    probe->onEnable = [&] {
      auto second = tv::PrefStore::Open(file, nullptr);
      onDisk = second->GetInt(ConsentKey, 0);
      pendingInMemory = prefs->hasUnsavedChanges();
    };
    AddStory([&](TovalenRovuvuDE& s) { s.playIntroOnLaunch = intro; });
    ASSERT_TRUE(PanelShown());
    EXPECT_FALSE(onDisk.has_value());

    Click(story->privacyAgreeButton);

    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(onDisk, 1) << "the consent must be on disk before the next screen appears";
    EXPECT_FALSE(pendingInMemory);
    EXPECT_TRUE(story->HasPrivacyConsent());
    // The probe stays on the screen's element while its callback refers to locals of this pass, so
    // it is emptied before the screen is activated again.
    probe->onEnable = {};

    // The next launch goes straight on
    engine.Destroy(storyElement);
    Step();
    prefs = tv::PrefStore::Open(file, &engine.log);
    engine.prefs = prefs.get();
    next->SetActive(false);
    AddStory([&](TovalenRovuvuDE& s) { s.playIntroOnLaunch = intro; });
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(next->activeSelf());

    engine.Destroy(storyElement);
    Step();
    // Back to a first launch: without this the second pass would find the consent and not show the
    // panel.
    prefs->DeleteKey(ConsentKey);
    prefs->Save();
    next->SetActive(false);
  }
}

// One tap does one thing: the tap on 同意 starts the intro and does not also skip it,
// whether it comes as a touch, as a click within one frame, or as SDL finger events
TEST_F(ConsentGate, TheTapThatAgreesDoesNotAlsoSkipTheIntro) {
  // Touch sends press and release in separate frames, OneFrameClick puts both into one frame, and
  // WindowFinger goes through the translation of SDL events.
  enum class Way { Touch, OneFrameClick, WindowFinger };
  for (Way way : {Way::Touch, Way::OneFrameClick, Way::WindowFinger}) {
    SCOPED_TRACE(static_cast<int>(way));
    prefs->DeleteKey(ConsentKey);
    introRoot->SetActive(false);
    engine.input.touchSupported = way != Way::OneFrameClick;
    AddStory([](TovalenRovuvuDE& s) { s.playIntroOnLaunch = true; });
    ASSERT_TRUE(PanelShown());
    tv::RectF r = tv::ScreenRect(*story->privacyAgreeButton->element());
    tv::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    auto frame = [&](const std::function<void(tv::Input&)>& feed) { StepFrame(feed); };
    switch (way) {
      case Way::Touch:
        frame([&](tv::Input& in) { in.SetTouches({{0, tv::TouchPhase::Began, at}}); });
        frame([&](tv::Input& in) { in.SetTouches({{0, tv::TouchPhase::Ended, at}}); });
        break;
      case Way::OneFrameClick:
        frame([&](tv::Input& in) {
          in.SetMousePosition(at);
          in.PressMouse();
          in.ReleaseMouse();
        });
        break;
      case Way::WindowFinger: {
        // Down and up within one window frame, as a quick tap arrives from SDL
        tv::SdlInput sdl(frames.feed());
        tv::Viewport viewport = tv::Viewport::Direct({1920, 1080}, {1920, 1080});
        auto finger = [&](Uint32 type) {
          SDL_Event e{};
          e.type = type;
          e.tfinger.fingerId = 7;
          e.tfinger.x = at.x / 1920;
          // SDL gives finger positions as fractions of the window with y growing downwards, while
          // engine y grows upwards. On a height of 1080 a point at y 270 becomes 1 - 0.25 = 0.75.
          e.tfinger.y = 1 - at.y / 1080;
          return e;
        };
        // Both events go in during the first frame; the two frames after it add nothing and let a
        // release held back for a later frame still arrive.
        for (int i = 0; i < 3; ++i) {
          StepFrame([&](tv::Input&) {
            if (i == 0) {
              sdl.Apply(finger(SDL_FINGERDOWN), engine, viewport);
              sdl.Apply(finger(SDL_FINGERUP), engine, viewport);
            }
          });
        }
        break;
      }
    }
    Step(2);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(story->introPlaying) << "the agreeing tap must not also skip the intro";
    // The next tap is the player's own: it skips
    KeyFrame(tv::Key::Space);
    EXPECT_FALSE(story->introPlaying);
    engine.Destroy(storyElement);
    Step();
  }
}

// Refusal leaves no trace in the store, so the next launch finds no decision there. The intro and
// the menu stay hidden although the quit is so far only requested.
TEST_F(ConsentGate, RefusingQuitsAndWritesNothing) {
  AddStory();
  ASSERT_TRUE(PanelShown());
  Click(story->privacyRejectButton);

  EXPECT_TRUE(engine.quitRequested());
  EXPECT_FALSE(prefs->HasKey(ConsentKey));
  EXPECT_FALSE(prefs->hasUnsavedChanges());
  EXPECT_FALSE(introRoot->activeSelf());
  EXPECT_FALSE(menuRoot->activeSelf());
}

TEST_F(ConsentGate, AReopenedPanelOnlyReadsAndBothButtonsClose) {
  // No consent stored and none needed: agreeing in the reading panel must still write nothing
  AddStory([](TovalenRovuvuDE& s) {
    // Both flags have to be off: forcing alone would switch the requirement back on at start and
    // bring up the blocking panel.
    s.forcePrivacyConsentRequired = false;
    s.requirePrivacyConsent = false;
    s.playIntroOnLaunch = false;
  });
  ASSERT_TRUE(menuRoot->activeSelf());
  ASSERT_FALSE(PanelShown());

  // From the settings popup over the game: the popup and the screen stay as they were
  story->ShowOnly(gameRoot);
  story->inMenu = false;
  story->OpenSettingsPanel();
  // Set after the settings popup is open, so finding both off below is due to opening the privacy
  // panel.
  story->autoPlay = true;
  story->skipMode = true;
  Click(FindComponent<tv::Button>("Button_Privacy_Settings"));

  ASSERT_TRUE(PanelShown());
  EXPECT_FALSE(story->privacyBlockingMode);
  EXPECT_EQ(LabelOf(story->privacyAgreeButton), "我知道了");
  EXPECT_EQ(LabelOf(story->privacyRejectButton), "关闭");
  EXPECT_FALSE(story->autoPlay);
  EXPECT_FALSE(story->skipMode);
  EXPECT_FALSE(story->inMenu);
  EXPECT_TRUE(gameRoot->activeSelf());
  EXPECT_TRUE(settingsRoot->activeSelf());
  EXPECT_FALSE(story->privacyContentText->text.empty());

  Click(story->privacyAgreeButton);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(settingsRoot->activeSelf());
  EXPECT_FALSE(prefs->HasKey(ConsentKey));

  story->OpenPrivacyPolicyPanel();
  ASSERT_TRUE(PanelShown());
  Click(story->privacyRejectButton);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_FALSE(prefs->HasKey(ConsentKey));
  EXPECT_FALSE(prefs->hasUnsavedChanges());
}

TEST_F(ConsentGate, ForcingOverridesASceneThatTurnedConsentOff) {
  AddStory([](TovalenRovuvuDE& s) { s.requirePrivacyConsent = false; });
  // The start writes the forced value into the field itself, so later checks that read the field
  // see a required consent.
  EXPECT_TRUE(story->requirePrivacyConsent);
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(introRoot->activeSelf());
}

// The host is set to answer no and nothing is stored, so a yes can come only from the requirement
// being off. Zero reads show that the host is not even asked.
TEST_F(ConsentGate, WithoutForceAndRequirementNoPanelAndEveryCheckSaysYes) {
  host.answer.value = false;
  engine.android = &host;
  AddStory([](TovalenRovuvuDE& s) {
    s.requirePrivacyConsent = false;
    s.forcePrivacyConsentRequired = false;
  });
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(introRoot->activeSelf());
  EXPECT_TRUE(story->HasPrivacyConsent());
  EXPECT_TRUE(story->CanTouchAdSdkAfterPrivacyConsent());
  EXPECT_EQ(host.reads, 0);
  EXPECT_FALSE(prefs->HasKey(ConsentKey));
}

TEST_F(ConsentGate, AHostThatFailsGivesOneWarningAndNoConsent) {
  host.answer.failed = true;
  host.answer.value = true;  // whatever a failed read carries, it is no consent
  host.answer.error = "no host activity";
  engine.android = &host;
  AddStory();

  EXPECT_TRUE(PanelShown());
  ASSERT_EQ(Warnings(), 1);
  // This is the last entry of the log, so the check also requires that start-up logs nothing after
  // the warning.
  EXPECT_EQ(engine.log.entries().back().text, "Failed to read Android native privacy consent: no host activity");
}

TEST_F(ConsentGate, WithoutAnAndroidHostTheAnswerIsNoWithoutWarning) {
  std::unique_ptr<tv::AndroidBridge> platform = tv::CreatePlatformAndroidBridge();
  // The cast gives both list entries one type, which the loop needs. The first pass has no bridge
  // at all, the second the platform's own bridge, which reports no host here; neither counts as a
  // failed read, so no warning is logged.
  for (tv::AndroidBridge* bridge : {static_cast<tv::AndroidBridge*>(nullptr), platform.get()}) {
    engine.android = bridge;
    if (!story) AddStory({}, false);
    EXPECT_FALSE(story->HasAndroidNativePrivacyConsent());
    EXPECT_FALSE(story->HasPrivacyConsent());
  }
  EXPECT_FALSE(platform->hasHost());
  EXPECT_EQ(Warnings(), 0);
}

// The stored consent is ignored until the player agrees in this run; after that HasPrivacyConsent
// says yes. The first half does not touch showPrivacyConsentEveryEditorPlay, so it has to be on
// without the test's help.
TEST_F(ConsentGate, ThePreviewAsksAtEveryRunWhenTheSettingIsOn) {
  prefs->SetInt(ConsentKey, 1);
  prefs->Save();
  engine.device.isEditorPreview = true;

  AddStory();
  ASSERT_TRUE(PanelShown()) << "a preview run starts at the panel despite the stored consent";
  EXPECT_FALSE(story->HasPrivacyConsent());
  Click(story->privacyAgreeButton);
  EXPECT_TRUE(story->HasPrivacyConsent());
  EXPECT_TRUE(introRoot->activeSelf());
  EXPECT_EQ(prefs->GetInt(ConsentKey), 1);

  engine.Destroy(storyElement);
  Step();
  introRoot->SetActive(false);
  AddStory([](TovalenRovuvuDE& s) { s.showPrivacyConsentEveryEditorPlay = false; });
  EXPECT_FALSE(PanelShown()) << "with the setting off the preview uses the stored consent";
  EXPECT_TRUE(introRoot->activeSelf());
}

// The setting is switched on but isEditorPreview is left alone, so the stored 1 counts: the
// setting has an effect only together with the preview flag.
TEST_F(ConsentGate, AShippedBuildIgnoresThePreviewSetting) {
  prefs->SetInt(ConsentKey, 1);
  prefs->Save();
  AddStory([](TovalenRovuvuDE& s) { s.showPrivacyConsentEveryEditorPlay = true; });
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(introRoot->activeSelf());
}

}  // namespace
}  // namespace tovalen
