/*
 * Checks what the story sets up when it is created: a camera, an event dispatcher, the loaded
 * script, consent and the settings for mobile devices. Things the scene already has must exist
 * before AddStory is called, since creation decides then what is lacking. Passing false as the
 * last argument stops before the start-up that switches screens, which lets a test see the state
 * right after creation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "game/ui/safe_area_fitter.hpp"
#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

// The counting helpers walk all elements, inactive ones too, so they also reveal a duplicate that
// lookups such as Camera::main would hide.
class Startup : public ShellFixture {
 protected:
  int CountCameras() const {
    int n = 0;
    for (tv::Element* e : engine.allElements()) n += e->GetComponent<tv::Camera>() ? 1 : 0;
    return n;
  }
  int CountDispatchers() const {
    int n = 0;
    for (tv::Element* e : engine.allElements()) n += e->GetComponent<tv::EventSystem>() ? 1 : 0;
    return n;
  }
  std::vector<tv::Element*> FittedRoots() const {
    std::vector<tv::Element*> out;
    for (tv::Element* e : engine.allElements()) {
      // A disabled fitter does not count, which lets the mobile test reset its state by disabling
      // fitters instead of removing them.
      if (auto* f = e->GetComponent<TovalenSafeAreaFitter>(); f && f->enabled()) out.push_back(e);
    }
    return out;
  }
};

TEST_F(Startup, CreatesABlackOrthographicMainCameraAndADispatcherWhenMissing) {
  AddStory();
  tv::Camera* camera = tv::Camera::main(engine);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->element()->name(), "Main Camera");
  EXPECT_EQ(camera->clearFlags, tv::Camera::ClearFlags::SolidColor);
  EXPECT_EQ(camera->backgroundColor, (tv::Color{0, 0, 0, 1}));
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(camera->position, (tv::Vec2{0, 0}));
  EXPECT_EQ(camera->z, -10);
  EXPECT_NE(tv::EventSystem::current(engine), nullptr);
  EXPECT_EQ(CountCameras(), 1);
  EXPECT_EQ(CountDispatchers(), 1);
}

TEST_F(Startup, KeepsTheScenesOwnCameraAndActiveDispatcher) {
  // The scene's camera is marked as the main one, so creation finds it and adds no second.
  engine.CreateElement("Cam", nullptr, scene)->AddComponent<tv::Camera>()->isMainCamera = true;
  engine.CreateElement("ES", nullptr, scene)->AddComponent<tv::EventSystem>();
  AddStory();
  EXPECT_EQ(CountCameras(), 1);
  EXPECT_EQ(CountDispatchers(), 1);
}

// An inactive dispatcher cannot handle input, so another one is created beside it. The count of 2
// shows that the old one is kept.
TEST_F(Startup, AnInactiveDispatcherDoesNotCount) {
  tv::Element* es = engine.CreateElement("ES", nullptr, scene);
  es->AddComponent<tv::EventSystem>();
  es->SetActive(false);
  AddStory();
  EXPECT_EQ(CountDispatchers(), 2);
  EXPECT_NE(tv::EventSystem::current(engine), nullptr);
}

// Intro and menu are both still active here, a mix that ShowOnly would not leave behind, so no
// screen has been chosen yet. The script, however, is already parsed into its one node.
TEST_F(Startup, CreationSwitchesNoScreen) {
  AddStory({}, "#NODE prologue\n一", /*start=*/false);
  EXPECT_TRUE(introRoot->activeSelf());
  EXPECT_TRUE(menuRoot->activeSelf());
  EXPECT_FALSE(gameRoot->activeSelf());
  EXPECT_TRUE(story->isLoaded);
  EXPECT_EQ(story->nodes.size(), 1u);
}

// The consent flag is checked with the start left out, so it must already be set by creation.
TEST_F(Startup, ForcedConsentRequirementIsSetAtCreation) {
  AddStory([](TovalenRovuvuDE& s) { s.forcePrivacyConsentRequired = true; }, "#NODE a\n一", false);
  EXPECT_TRUE(story->requirePrivacyConsent);
}

// One row of the platform table: the device and story settings to apply come first, then the
// results expected from them.
struct MobileCase {
  const char* name;
  bool mobile, preview, applySafeArea, lockLandscape;
  bool fitted;
  tv::Orientation orientation;
  int sleepTimeout;
  bool multiTouch;
};

// A phone gets a fixed or free orientation, a screen that does not sleep and multi-touch. The
// desktop preview takes over only the safe area, so that the layout can be seen, and a plain
// desktop gets none of it even with both settings on.
TEST_F(Startup, MobileSettingsByPlatform) {
  const MobileCase cases[] = {
      {"phone", true, false, true, true, true, tv::Orientation::LandscapeLeft, tv::SleepTimeout::NeverSleep, true},
      {"phone, no safe area", true, false, false, true, false, tv::Orientation::LandscapeLeft,
       tv::SleepTimeout::NeverSleep, true},
      {"phone, free rotation", true, false, true, false, true, tv::Orientation::AutoRotation,
       tv::SleepTimeout::NeverSleep, true},
      {"desktop preview", false, true, true, true, true, tv::Orientation::AutoRotation,
       tv::SleepTimeout::SystemSetting, false},
      {"desktop", false, false, true, true, false, tv::Orientation::AutoRotation, tv::SleepTimeout::SystemSetting,
       false},
  };
  for (const MobileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one engine and one story, so fitters enabled by the row before would be
    // counted again in this one.
    for (tv::Element* e : engine.allElements()) {
      if (auto* f = e->GetComponent<TovalenSafeAreaFitter>()) f->SetEnabled(false);
    }
    engine.device.isMobile = c.mobile;
    engine.device.isEditorPreview = c.preview;
    // Orientation, sleep timeout and multi-touch go back to their desktop values, so a phone row
    // cannot leave its results behind for a later row.
    engine.screen.orientation = tv::Orientation::AutoRotation;
    engine.screen.sleepTimeout = tv::SleepTimeout::SystemSetting;
    engine.input.multiTouchEnabled = false;
    // The story is created in the first row only; later rows change its settings and apply them
    // again.
    story = story ? story : AddStory({}, "#NODE a\n一", false);
    story->applySafeAreaOnMobile = c.applySafeArea;
    story->lockLandscapeOnMobile = c.lockLandscape;
    story->ApplyMobileRuntimeSettings();
    EXPECT_EQ(engine.screen.orientation, c.orientation);
    EXPECT_EQ(engine.screen.sleepTimeout, c.sleepTimeout);
    EXPECT_EQ(engine.input.multiTouchEnabled, c.multiTouch);
    std::vector<tv::Element*> expected;
    // Intro, ending, gallery and confirm roots are not in this list, so a fitter on one of them
    // fails the comparison.
    if (c.fitted) expected = {menuRoot, nameRoot, gameRoot, saveLoadRoot, historyRoot, settingsRoot, privacyRoot};
    std::vector<tv::Element*> fitted = FittedRoots();
    // Both lists are sorted by pointer because only the set of roots matters, not the order in
    // which the elements are found.
    std::sort(expected.begin(), expected.end());
    std::sort(fitted.begin(), fitted.end());
    EXPECT_EQ(fitted, expected);
  }
}

}  // namespace
}  // namespace tovalen
