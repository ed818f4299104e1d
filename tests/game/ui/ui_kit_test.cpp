/*
 * Checks the helpers on the story component that build UI elements in code: buttons, labels,
 * stretched rectangles, scroll areas without bounce, safe area fitters and the choice of a font
 * for Chinese text. The tests call a helper on the fixture's canvas and then inspect the elements
 * and components it made, including what it must leave untouched. The font tests put a fake
 * resolver into the engine, so that the result does not depend on the fonts installed on the
 * machine.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/font.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/ui/safe_area_fitter.hpp"
#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

// Resolves only the families it is given
class FakeFonts : public tv::FontResolver {
 public:
  std::map<std::string, std::string> families;
  std::map<std::string, std::string> builtins;
  std::vector<std::string> asked;
  std::string ResolveFamily(const std::string& family) override {
    // Recorded before the lookup, so that families which are not found are listed too.
    asked.push_back(family);
    auto it = families.find(family);
    return it == families.end() ? "" : it->second;
  }
  // Requests for builtin fonts are not recorded, so asked holds family names only.
  std::string ResolveBuiltin(const std::string& name) override {
    auto it = builtins.find(name);
    return it == builtins.end() ? "" : it->second;
  }
};

class UiKit : public ShellFixture {
 protected:
  // The helpers are methods of the story component, so one must exist before any test body runs.
  void SetUp() override { AddStory(); }
};

TEST_F(UiKit, CreateButtonHasImageButtonAndOneStretchedWhiteLabel) {
  auto font = tv::Font::GetBuiltin("Arial.ttf");
  tv::Button* button = story->CreateButton("Button_CGNext", canvasElement, font, "下一张", {0.2f, 0.3f, 0.4f, 0.9f});
  ASSERT_NE(button, nullptr);
  tv::Element* el = button->element();
  EXPECT_EQ(el->name(), "Button_CGNext");
  EXPECT_EQ(el->parent(), canvasElement);
  auto* image = el->GetComponent<tv::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->color, (tv::Color{0.2f, 0.3f, 0.4f, 0.9f}));
  EXPECT_EQ(image->sprite, nullptr);
  // The button does nothing when clicked until the caller adds a listener.
  EXPECT_EQ(button->onClick.runtimeListenerCount(), 0);

  // Fatal, because the next line takes the first child.
  ASSERT_EQ(el->children().size(), 1u);
  tv::Element* labelEl = el->children()[0];
  EXPECT_EQ(labelEl->name(), "Button_CGNext_Text");
  auto* label = labelEl->GetComponent<tv::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "下一张");
  EXPECT_EQ(label->font, font);
  EXPECT_EQ(label->fontSize, 24);
  EXPECT_EQ(label->alignment, tv::TextAnchor::MiddleCenter);
  EXPECT_EQ(label->color, tv::Color::White());
  EXPECT_TRUE(label->supportRichText);
  EXPECT_EQ(label->horizontalOverflow, tv::HorizontalWrapMode::Wrap);
  EXPECT_EQ(label->verticalOverflow, tv::VerticalWrapMode::Overflow);
  // Anchors from corner to corner with zero offsets make the label follow the button at any size.
  EXPECT_EQ(labelEl->rect.anchorMin, (tv::Vec2{0, 0}));
  EXPECT_EQ(labelEl->rect.anchorMax, (tv::Vec2{1, 1}));
  EXPECT_EQ(labelEl->rect.offsetMin, (tv::Vec2{0, 0}));
  EXPECT_EQ(labelEl->rect.offsetMax, (tv::Vec2{0, 0}));
}

TEST_F(UiKit, CreateTextOverflowsVerticallyAndStartsEmptyAndUnplaced) {
  // A null font is accepted, and the label is still created.
  tv::Text* label = story->CreateText("Body", menuRoot, nullptr, 30, tv::TextAnchor::UpperLeft, {0, 0, 0, 1});
  EXPECT_EQ(label->element()->parent(), menuRoot);
  EXPECT_EQ(label->text, "");
  EXPECT_EQ(label->fontSize, 30);
  EXPECT_EQ(label->verticalOverflow, tv::VerticalWrapMode::Overflow);
  // Comparing with a newly made rectangle keeps the test right if the engine's default anchors
  // change. The caller has to place the label itself.
  tv::RectTransform fresh;
  EXPECT_EQ(label->element()->rect.anchorMin, fresh.anchorMin);
  EXPECT_EQ(label->element()->rect.anchorMax, fresh.anchorMax);
  // The element carries the label and nothing else
  EXPECT_EQ(label->element()->components().size(), 1u);
}

TEST_F(UiKit, StretchRectSetsAnchorsAndOffsetsButNotThePivot) {
  tv::Element* el = story->CreateUIObject("Panel", canvasElement);
  EXPECT_TRUE(el->components().empty());
  // Set before the call and unlike the centre, so that a helper that reset the pivot would be
  // caught.
  el->rect.pivot = {0, 1};
  story->StretchRect(&el->rect, {0.1f, 0.2f}, {0.9f, 0.8f}, {1, 2}, {-3, -4});
  EXPECT_EQ(el->rect.anchorMin, (tv::Vec2{0.1f, 0.2f}));
  EXPECT_EQ(el->rect.anchorMax, (tv::Vec2{0.9f, 0.8f}));
  EXPECT_EQ(el->rect.offsetMin, (tv::Vec2{1, 2}));
  EXPECT_EQ(el->rect.offsetMax, (tv::Vec2{-3, -4}));
  EXPECT_EQ(el->rect.pivot, (tv::Vec2{0, 1}));
  story->StretchRect(nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});  // does nothing
}

TEST_F(UiKit, NoBounceReachesInactiveDescendantsAndChangesNothingElse) {
  tv::Element* root = story->CreateUIObject("Root", canvasElement);
  auto* own = root->AddComponent<tv::ScrollRect>();
  tv::Element* hidden = story->CreateUIObject("Hidden", root);
  // A search that visits only active elements would stop here and miss the scroll area below.
  hidden->SetActive(false);
  auto* deep = story->CreateUIObject("Deep", hidden)->AddComponent<tv::ScrollRect>();
  // Both flags are switched off beforehand, so that a helper that reset the whole component would
  // be noticed.
  deep->horizontal = false;
  deep->inertia = false;
  auto* outside = story->CreateUIObject("Outside", canvasElement)->AddComponent<tv::ScrollRect>();

  story->ConfigureNoBounceScrollRects(root);
  for (tv::ScrollRect* s : {own, deep}) {
    EXPECT_EQ(s->movementType, tv::ScrollRect::MovementType::Clamped);
    EXPECT_EQ(s->elasticity, 0);
  }
  EXPECT_FALSE(deep->horizontal);
  EXPECT_FALSE(deep->inertia);
  // A sibling of the root keeps its elastic movement: only the root and its descendants are
  // changed.
  EXPECT_EQ(outside->movementType, tv::ScrollRect::MovementType::Elastic);
  story->ConfigureNoBounceScrollRects(nullptr);
}

TEST_F(UiKit, AddSafeAreaFitterTwiceLeavesOneEnabledFitter) {
  tv::Element* root = story->CreateUIObject("Root", canvasElement);
  story->AddSafeAreaFitter(root);
  auto* fitter = root->GetComponent<TovalenSafeAreaFitter>();
  ASSERT_NE(fitter, nullptr);
  // Switched off, and the safe area is changed next, so that the second call has something to do:
  // it must enable the existing fitter and not add another.
  fitter->SetEnabled(false);
  engine.screen.safeArea = {100, 0, 1720, 1080};
  story->AddSafeAreaFitter(root);
  int count = 0;
  // Counts by hand because GetComponent returns a single component and would hide a duplicate.
  for (const auto& c : root->components()) count += dynamic_cast<TovalenSafeAreaFitter*>(c.get()) ? 1 : 0;
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(fitter->enabled());
  // Re-enabling fitted at once
  EXPECT_FLOAT_EQ(root->rect.anchorMin.x, 100.0f / 1920.0f);
  story->AddSafeAreaFitter(nullptr);
}

TEST_F(UiKit, BestChineseFontAsksTheNineFamiliesInOrderAtSize24) {
  FakeFonts fonts;
  // Only the fourth and the ninth of the requested families can be found.
  fonts.families = {{"Noto Sans CJK SC", "/f/noto.ttc"}, {"Arial", "/f/arial.ttf"}};
  engine.fonts = &fonts;
  auto font = story->CreateBestChineseFont();
  ASSERT_NE(font, nullptr);
  const std::vector<std::string> expected = {"Microsoft YaHei", "SimHei",        "PingFang SC",
                                             "Noto Sans CJK SC", "Noto Sans CJK", "Noto Sans SC",
                                             "Droid Sans Fallback", "Source Han Sans SC", "Arial"};
  EXPECT_EQ(font->families, expected);
  // All nine are asked for although the fourth already succeeds. This check must come before the
  // second CreateBestChineseFont call below, which would ask again and lengthen the list.
  EXPECT_EQ(fonts.asked, expected);
  EXPECT_EQ(font->size, 24);
  EXPECT_TRUE(font->resolved);
  EXPECT_EQ(font->resolvedPath, "/f/noto.ttc");
  // The first family found gives the main path. Later ones stay in the list in the order of
  // preference, and those not found leave no gap.
  EXPECT_EQ(font->resolvedPaths, (std::vector<std::string>{"/f/noto.ttc", "/f/arial.ttf"}));
  // A new object on every call
  EXPECT_NE(story->CreateBestChineseFont(), font);
  // The engine holds a plain pointer to a local object and outlives this function, so the pointer
  // is cleared before the resolver goes away.
  engine.fonts = nullptr;
}

TEST_F(UiKit, BestChineseFontFallsBackToTheBuiltinArial) {
  FakeFonts fonts;
  // No family is known here, so all nine requests fail and the builtin font is the only one left
  // to use.
  fonts.builtins = {{"Arial.ttf", "/f/builtin.ttf"}};
  engine.fonts = &fonts;
  auto font = story->CreateBestChineseFont();
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->isBuiltin());
  EXPECT_EQ(font->builtinName, "Arial.ttf");
  EXPECT_EQ(font->resolvedPath, "/f/builtin.ttf");
  engine.fonts = nullptr;
}

}  // namespace
}  // namespace tovalen
