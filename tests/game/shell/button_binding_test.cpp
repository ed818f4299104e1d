/*
 * Checks how the story component connects its actions to buttons, by name through Bind or by
 * reference through BindButton. AddStory makes the regular bindings, so a test creates its own
 * buttons and listeners before that call. Binding a button again replaces the listener added by
 * code, while listeners that belong to the scene stay.
 */
#include <gtest/gtest.h>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

class ButtonBinding : public ShellFixture {};

TEST_F(ButtonBinding, BothSettingsButtonsOpenAndEveryCloseButtonClosesAll) {
  tv::Button* gameSettings = MakeButton("Button_Settings_Game", gameRoot);
  (void)gameSettings;
  AddStory();
  for (const char* open : {"Button_Settings_Menu", "Button_Settings_Game"}) {
    // Closes the panel the previous round opened, so that the second button has to open it itself.
    story->CloseAllOverlays();
    Click(open);
    EXPECT_TRUE(settingsRoot->activeSelf()) << open;
  }
  for (const char* close : {"Button_Close_SaveLoad", "Button_Close_History", "Button_Close_Settings"}) {
    // Four overlays are opened for each close button, the gallery included, so a button that
    // closed just its own panel would fail.
    saveLoadRoot->SetActive(true);
    historyRoot->SetActive(true);
    settingsRoot->SetActive(true);
    galleryRoot->SetActive(true);
    Click(close);
    EXPECT_FALSE(story->AnyOverlayOpen()) << close;
  }
}

TEST_F(ButtonBinding, BindingReplacesCodeListenersAndKeepsSceneListeners) {
  tv::Button* quit = Find("Button_Quit")->GetComponent<tv::Button>();
  int sceneCalls = 0;
  quit->onClick.AddPersistentListener({"Canvas", "Counter", "Count", [&] { ++sceneCalls; }});
  int earlierCalls = 0;
  quit->onClick.AddListener(*quit, [&](tv::Button&) { ++earlierCalls; });
  AddStory();
  // The listener added before AddStory is gone and the quit action has taken its place, hence one
  // and not two.
  EXPECT_EQ(quit->onClick.runtimeListenerCount(), 1);
  story->Bind("Button_Quit", &TovalenRovuvuDE::QuitGame);
  // Binding the same action by name and then by reference must not stack up, or one click would
  // run it several times.
  story->BindButton(quit, &TovalenRovuvuDE::QuitGame);
  EXPECT_EQ(quit->onClick.runtimeListenerCount(), 1);
  EXPECT_EQ(quit->onClick.GetPersistentEventCount(), 1);
  quit->onClick.Invoke();
  EXPECT_EQ(sceneCalls, 1);
  EXPECT_EQ(earlierCalls, 0);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(ButtonBinding, ReferenceBindingsReachButtonsUnderOtherNames) {
  // A close button given with the scene under a name of its own
  tv::Button* close = MakeButton("CloseX", historyRoot);
  // The reference is set while the story is being configured, in time for the bindings to use it.
  // Its name is not one of the usual close button names.
  AddStory([&](TovalenRovuvuDE& s) { s.historyCloseButton = close; });
  historyRoot->SetActive(true);
  close->onClick.Invoke();
  EXPECT_FALSE(historyRoot->activeSelf());
}

TEST_F(ButtonBinding, MissingButtonsAndActionsDoNothing) {
  AddStory();
  story->Bind("NoSuchButton", &TovalenRovuvuDE::QuitGame);
  story->BindButton(nullptr, &TovalenRovuvuDE::QuitGame);
  tv::Button* faster = Find("Button_TextFaster")->GetComponent<tv::Button>();
  // A missing action has to be rejected before the old listener is removed, or the button would
  // end up without one.
  story->BindButton(faster, nullptr);
  EXPECT_EQ(faster->onClick.runtimeListenerCount(), 1);  // still the earlier binding
  float before = story->typewriterInterval;
  faster->onClick.Invoke();
  EXPECT_LT(story->typewriterInterval, before);
}

}  // namespace
}  // namespace tovalen
