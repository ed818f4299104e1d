// The privacy panel: built with its nine elements when the scene lacks it, completed and
// wired when the scene has it, nothing without a canvas; button labels; the main menu's
// privacy button.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/privacy/privacy_fixture.hpp"
#include "game/ui/safe_area_fitter.hpp"

namespace tovalen {
namespace {

// Compares each channel within gtest's float tolerance of a few units in the last place. These are
// EXPECTs, so one bad colour reports every wrong channel at once, and `what` tells which element
// it was, since all callers fail on these same lines.
void ExpectColor(tv::Color actual, tv::Color expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
  EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
  EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
  EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}
void ExpectVec(tv::Vec2 actual, tv::Vec2 expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

class PrivacyPanel : public PrivacyFixture {};

// Stops before the first frame, because Start would show the panel and the inactive check at the
// end needs it as the creation steps left it. The lookups still work on the hidden panel: Find
// walks all elements of the engine and skips only destroyed ones.
TEST_F(PrivacyPanel, BuiltWithItsNineElementsWhenTheSceneLacksIt) {
  AddStory({}, false);  // creation steps only: the panel is built, not yet shown

  struct Expected {
    const char* name;
    const char* parent;
    tv::Vec2 anchorMin, anchorMax;
  };
  // Anchors are fractions of the parent's rectangle. Inside the panel the rows must not overlap:
  // the buttons end at 0.115, the scroll view spans 0.16 to 0.89 and the title starts at 0.91.
  // Both buttons are 0.22 wide and mirror each other around the middle: 0.24 is free to the left
  // of Reject, and 1 - 0.76 = 0.24 to the right of Agree.
  const Expected table[] = {
      {"PrivacyPolicyRoot", "Canvas", {0, 0}, {1, 1}},
      {"PrivacyPolicyPanel", "PrivacyPolicyRoot", {0.12f, 0.08f}, {0.88f, 0.92f}},
      {"PrivacyPolicyTitleText", "PrivacyPolicyPanel", {0.04f, 0.91f}, {0.96f, 0.98f}},
      {"PrivacyPolicyScroll", "PrivacyPolicyPanel", {0.04f, 0.16f}, {0.96f, 0.89f}},
      {"PrivacyPolicyViewport", "PrivacyPolicyScroll", {0, 0}, {1, 1}},
      {"PrivacyPolicyContent", "PrivacyPolicyViewport", {0, 1}, {1, 1}},
      {"PrivacyPolicyContentText", "PrivacyPolicyContent", {0, 0}, {1, 1}},
      {"Button_PrivacyAgree", "PrivacyPolicyPanel", {0.54f, 0.045f}, {0.76f, 0.115f}},
      {"Button_PrivacyReject", "PrivacyPolicyPanel", {0.24f, 0.045f}, {0.46f, 0.115f}},
  };
  for (const Expected& x : table) {
    tv::Element* e = Find(x.name);
    // ASSERT rather than EXPECT, as the lines below dereference the element and its parent. With
    // the table ordered from the root downwards, the first name reported is the topmost one
    // missing.
    ASSERT_NE(e, nullptr) << x.name;
    ASSERT_NE(e->parent(), nullptr) << x.name;
    EXPECT_EQ(e->parent()->name(), x.parent) << x.name;
    ExpectVec(e->rect.anchorMin, x.anchorMin, std::string(x.name) + " anchorMin");
    ExpectVec(e->rect.anchorMax, x.anchorMax, std::string(x.name) + " anchorMax");
    // Find returns the first match only, so a second element of the same name would pass all
    // checks above; the count catches it.
    EXPECT_EQ(CountNamed(x.name), 1) << x.name;
  }
  tv::Element* root = Find("PrivacyPolicyRoot");
  tv::Element* panel = Find("PrivacyPolicyPanel");
  EXPECT_EQ(story->privacyRoot, root);
  // Last child of the canvas, and within the panel in the order of the table
  EXPECT_EQ(canvasElement->children().back(), root);
  // The size must be asserted before the four indexed reads below, which would run past the end of
  // a shorter list.
  ASSERT_EQ(panel->children().size(), 4u);
  EXPECT_EQ(panel->children()[0]->name(), "PrivacyPolicyTitleText");
  EXPECT_EQ(panel->children()[1]->name(), "PrivacyPolicyScroll");
  EXPECT_EQ(panel->children()[2]->name(), "Button_PrivacyAgree");
  EXPECT_EQ(panel->children()[3]->name(), "Button_PrivacyReject");

  ExpectColor(root->GetComponent<tv::Image>()->color, {0, 0, 0, 0.86f}, "root");
  ExpectColor(panel->GetComponent<tv::Image>()->color, {0.08f, 0.09f, 0.12f, 0.98f}, "panel");
  auto* title = Find("PrivacyPolicyTitleText")->GetComponent<tv::Text>();
  EXPECT_EQ(title->text, "隐私政策 / 第三方 SDK 情况说明");
  EXPECT_EQ(title->fontSize, 32);
  EXPECT_EQ(title->alignment, tv::TextAnchor::MiddleLeft);
  ExpectColor(title->color, {1, 1, 1, 1}, "title");

  auto* scroll = Find("PrivacyPolicyScroll")->GetComponent<tv::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_TRUE(scroll->vertical);
  EXPECT_EQ(scroll->movementType, tv::ScrollRect::MovementType::Clamped);
  EXPECT_EQ(scroll->elasticity, 0);
  EXPECT_TRUE(scroll->inertia);
  EXPECT_EQ(scroll->viewport, Find("PrivacyPolicyViewport"));
  EXPECT_EQ(scroll->content, Find("PrivacyPolicyContent"));

  tv::Element* viewport = Find("PrivacyPolicyViewport");
  ExpectColor(viewport->GetComponent<tv::Image>()->color, {0, 0, 0, 0.2f}, "viewport");
  ASSERT_NE(viewport->GetComponent<tv::Mask>(), nullptr);
  EXPECT_FALSE(viewport->GetComponent<tv::Mask>()->showMaskGraphic);

  // The 2600-unit strip hanging from the top, full width
  tv::Element* content = Find("PrivacyPolicyContent");
  // Both vertical anchors lie on the viewport's top edge (y 1 in the table), so the size delta's y
  // is the height itself, while x 0 adds nothing to the stretched width. With the pivot at y 1,
  // position 0 puts the strip's top on that edge and the 2600 units extend downwards.
  ExpectVec(content->rect.pivot, {0.5f, 1}, "content pivot");
  ExpectVec(content->rect.AnchoredPosition(), {0, 0}, "content position");
  ExpectVec(content->rect.SizeDelta(), {0, 2600}, "content size");

  tv::Text* body = story->privacyContentText;
  ASSERT_EQ(body, Find("PrivacyPolicyContentText")->GetComponent<tv::Text>());
  EXPECT_EQ(body->fontSize, 22);
  EXPECT_EQ(body->alignment, tv::TextAnchor::UpperLeft);
  ExpectColor(body->color, {0.95f, 0.95f, 0.92f, 1}, "body");
  EXPECT_FLOAT_EQ(body->lineSpacing, 1.15f);
  EXPECT_EQ(body->verticalOverflow, tv::VerticalWrapMode::Overflow) << "a long text runs past the strip";
  // The text stretches over the whole strip, so the offsets act as margins: 24 units left and
  // right, 20 at the top and bottom, which leaves 2600 - 40 = 2560 units of height for the text.
  ExpectVec(body->element()->rect.offsetMin, {24, 20}, "body offsetMin");
  ExpectVec(body->element()->rect.offsetMax, {-24, -20}, "body offsetMax");

  EXPECT_EQ(LabelOf(story->privacyAgreeButton), "同意并进入");
  EXPECT_EQ(LabelOf(story->privacyRejectButton), "不同意并退出");
  ExpectColor(story->privacyAgreeButton->element()->GetComponent<tv::Image>()->color, {0.42f, 0.36f, 0.25f, 1}, "agree");
  ExpectColor(story->privacyRejectButton->element()->GetComponent<tv::Image>()->color, {0.30f, 0.31f, 0.36f, 1},
              "reject");

  // Inactive until shown, fitted to the safe area, both buttons wired exactly once
  EXPECT_FALSE(root->activeSelf());
  EXPECT_NE(root->GetComponent<TovalenSafeAreaFitter>(), nullptr);
  EXPECT_EQ(story->privacyAgreeButton->onClick.runtimeListenerCount(), 1);
  EXPECT_EQ(story->privacyRejectButton->onClick.runtimeListenerCount(), 1);
}

// The creation steps have already built the panel, so both calls here are repeats. Comparing the
// total element count also catches duplicates under an unexpected name. The listener counts stay
// at 1 only if rewiring drops the old listener first; otherwise one click would run the handler
// several times.
TEST_F(PrivacyPanel, ASecondCallBuildsNothingMoreAndOnlyRewires) {
  AddStory({}, false);
  const std::size_t elements = engine.allElements().size();
  story->EnsurePrivacyUI();
  story->EnsurePrivacyUI();
  EXPECT_EQ(engine.allElements().size(), elements);
  EXPECT_EQ(CountNamed("PrivacyPolicyRoot"), 1);
  EXPECT_EQ(story->privacyAgreeButton->onClick.runtimeListenerCount(), 1);
  EXPECT_EQ(story->privacyRejectButton->onClick.runtimeListenerCount(), 1);
}

// The scene's panel has to exist before AddStory, whose creation steps decide between adopting a
// panel and building one. The missing PrivacyPolicyPanel is the telltale: that name comes only
// from the builder, never from AddScenePanel.
TEST_F(PrivacyPanel, TheScenesPanelIsCompletedAndWiredNotRebuilt) {
  AddScenePanel();
  // A scroll view of the scene's own panel loses its bounce
  tv::Element* scrollElement = engine.CreateElement("SceneScroll", scenePanel);
  auto* scroll = scrollElement->AddComponent<tv::ScrollRect>();
  AddStory();

  EXPECT_EQ(story->privacyRoot, scenePanel);
  EXPECT_EQ(Find("PrivacyPolicyPanel"), nullptr) << "nothing built";
  EXPECT_EQ(CountNamed("PrivacyPolicyRoot"), 1);
  EXPECT_EQ(story->privacyContentText, FindComponent<tv::Text>("PrivacyPolicyContentText"));
  EXPECT_EQ(scroll->movementType, tv::ScrollRect::MovementType::Clamped);
  EXPECT_EQ(scroll->elasticity, 0);
  EXPECT_EQ(scenePanel->GetComponent<TovalenSafeAreaFitter>(), nullptr) << "the desktop adds no fitter to it";

  // Shown at start (no consent), with the scene's labels replaced and its buttons working
  ASSERT_TRUE(PanelShown());
  // MakeButton labels a button with its own element name, so the Chinese text can only come from
  // the story component replacing the scene's label.
  EXPECT_EQ(LabelOf(story->privacyAgreeButton), "同意并进入");
  EXPECT_FALSE(story->privacyContentText->text.empty());
  // Goes through the wired listener instead of calling the handler, so this also proves that the
  // scene's own button was bound: the panel closes and consent is stored as 1.
  Click(story->privacyAgreeButton);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(prefs->GetInt(ConsentKey), 1);
}

// The panel is a bare root without text or buttons. It starts inactive, so PanelShown proves that
// the story component activated it. With no button to click, consent is given by calling the
// handler directly.
TEST_F(PrivacyPanel, MissingPartsOfTheScenesPanelAreSkipped) {
  scenePanel = engine.CreateElement("PrivacyPolicyRoot", canvasElement);
  scenePanel->SetActive(false);
  AddStory();
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(story->privacyContentText, nullptr);
  story->SetPrivacyButtonText(nullptr, "x");  // nothing to set, nothing happens
  story->AcceptPrivacyPolicy();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(prefs->GetInt(ConsentKey), 1);
}

// The canvas is switched off before the story is added, so no usable one is found when the panel
// should be built. Consent is still required, and it cannot be asked for: over several frames
// neither the intro nor the menu may appear, the game must not quit, and no answer may be
// recorded.
TEST_F(PrivacyPanel, WithoutACanvasNothingIsBuiltAndStartUpWaits) {
  canvasElement->SetActive(false);
  AddStory();
  EXPECT_EQ(story->privacyRoot, nullptr);
  EXPECT_EQ(CountNamed("PrivacyPolicyRoot"), 0);
  Step(3);
  EXPECT_FALSE(introRoot->activeSelf());
  EXPECT_FALSE(menuRoot->activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  // HasKey instead of GetInt, because a missing key and a stored refusal of 0 could read the same.
  EXPECT_FALSE(prefs->HasKey(ConsentKey));
}

// The button gets two labels, the first of them inactive. A search limited to active elements
// would skip it and write to the second, so the unchanged "second" matters as much as the new
// text.
TEST_F(PrivacyPanel, ButtonTextGoesToTheFirstLabelInactiveOnesIncluded) {
  AddStory({}, false);
  tv::Button* button = MakeButton("Button_Labels", menuRoot);
  tv::Element* first = button->element()->children()[0];
  first->SetActive(false);
  tv::Text* second = engine.CreateElement("Second", button->element())->AddComponent<tv::Text>();
  second->text = "second";

  story->SetPrivacyButtonText(button, "新标签");
  EXPECT_EQ(first->GetComponent<tv::Text>()->text, "新标签");
  EXPECT_EQ(second->text, "second");

  // A label on the button's own element comes first
  auto* own = engine.CreateElement("Bare", menuRoot)->AddComponent<tv::Button>();
  auto* ownLabel = own->element()->AddComponent<tv::Text>();
  story->SetPrivacyButtonText(own, "自己");
  EXPECT_EQ(ownLabel->text, "自己");
}

// With consent and intro both switched off, start-up goes straight to the menu, which the first
// assertion confirms. The two further ShowMainMenu calls then have to find the existing button;
// the counts would otherwise grow with each visit to the menu.
TEST_F(PrivacyPanel, TheMenuGetsOnePrivacyButtonBuiltOnceAndBoundOnce) {
  AddStory([](TovalenRovuvuDE& s) {
    s.forcePrivacyConsentRequired = false;
    s.requirePrivacyConsent = false;
    s.playIntroOnLaunch = false;
  });
  ASSERT_TRUE(menuRoot->activeSelf());
  story->ShowMainMenu();
  story->ShowMainMenu();

  EXPECT_EQ(CountNamed("Button_Privacy_Menu"), 1);
  auto* button = FindComponent<tv::Button>("Button_Privacy_Menu");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->element()->parent(), menuRoot);
  EXPECT_EQ(LabelOf(button), "隐私政策/SDK说明");
  EXPECT_EQ(button->element()->GetComponentInChildren<tv::Text>(true)->fontSize, 18);
  ExpectColor(button->element()->GetComponent<tv::Image>()->color, {0.18f, 0.20f, 0.26f, 0.92f}, "menu button");
  // Anchors with zero offsets make the size purely relative: the button covers 18% of the menu's
  // width (0.78 to 0.96) and 6% of its height (0.035 to 0.095) at any resolution.
  ExpectVec(button->element()->rect.anchorMin, {0.78f, 0.035f}, "menu button anchorMin");
  ExpectVec(button->element()->rect.anchorMax, {0.96f, 0.095f}, "menu button anchorMax");
  ExpectVec(button->element()->rect.offsetMin, {0, 0}, "menu button offsetMin");
  ExpectVec(button->element()->rect.offsetMax, {0, 0}, "menu button offsetMax");
  EXPECT_EQ(button->onClick.runtimeListenerCount(), 1);

  Click(button);
  ASSERT_TRUE(PanelShown());
  // The same agree button carries a different label here than in the consent case, so the text has
  // to be set each time the panel opens, not once when it is built.
  EXPECT_EQ(LabelOf(story->privacyAgreeButton), "我知道了");
  EXPECT_TRUE(menuRoot->activeSelf()) << "the menu stays under the reading panel";
}

// The button sits in the inactive settings popup instead of the menu, so the search must cover the
// whole scene, inactive elements included. Its label and anchor stay as authored; only the
// listener is added, and still just one after the extra call.
TEST_F(PrivacyPanel, AScenePrivacyButtonAnywhereIsUsedUnchanged) {
  tv::Button* own = MakeButton("Button_Privacy_Menu", settingsRoot);
  own->element()->rect.anchorMin = {0.1f, 0.1f};
  AddStory([](TovalenRovuvuDE& s) {
    s.forcePrivacyConsentRequired = false;
    s.requirePrivacyConsent = false;
    s.playIntroOnLaunch = false;
  });
  story->EnsurePrivacyMenuButton();

  EXPECT_EQ(CountNamed("Button_Privacy_Menu"), 1);
  EXPECT_EQ(LabelOf(own), "Button_Privacy_Menu");
  ExpectVec(own->element()->rect.anchorMin, {0.1f, 0.1f}, "own button");
  EXPECT_EQ(own->onClick.runtimeListenerCount(), 1);
  // A button reacts only while active, so the popup around it has to be opened before the click.
  settingsRoot->SetActive(true);
  Click(own);
  EXPECT_TRUE(PanelShown());
}

// The count covers the creation steps as well as the direct call: neither may leave a button
// behind, and the call has to return quietly when the menu root is null.
TEST_F(PrivacyPanel, NoMenuRootNoButton) {
  AddStory({}, false);
  story->menuRoot = nullptr;
  story->EnsurePrivacyMenuButton();
  EXPECT_EQ(CountNamed("Button_Privacy_Menu"), 0);
}

}  // namespace
}  // namespace tovalen
