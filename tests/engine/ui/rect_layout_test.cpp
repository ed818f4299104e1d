/*
 * Checks how anchors, offsets and pivots become rectangles, first as bare arithmetic on a
 * RectTransform and then through a live canvas. The table tests feed ComputeRect a parent
 * rectangle directly, so they need no engine. The scene test builds canvas, panel and child, then
 * reads the same child in canvas units and in pixels while the scale changes. Y grows upwards
 * throughout, so an anchor of 1 is the parent's top edge.
 */
#include "engine/ui/rect_layout.hpp"

#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "ui_test_support.hpp"

namespace tv {
namespace {

// The expected rectangle comes first. The checks are non-fatal, so one run reports each wrong
// field of each case, and the label tells which table row it came from.
void ExpectRect(RectF expected, RectF actual, const std::string& label) {
  EXPECT_NEAR(expected.x, actual.x, 1e-3) << label;
  EXPECT_NEAR(expected.y, actual.y, 1e-3) << label;
  EXPECT_NEAR(expected.width, actual.width, 1e-3) << label;
  EXPECT_NEAR(expected.height, actual.height, 1e-3) << label;
}

// Offsets place the edges directly, so the pivot given here does not change what ComputeRect
// returns; it matters to the size and position accessors.
RectTransform Make(Vec2 aMin, Vec2 aMax, Vec2 oMin, Vec2 oMax, Vec2 pivot = {0.5f, 0.5f}) {
  RectTransform rt;
  rt.anchorMin = aMin;
  rt.anchorMax = aMax;
  rt.offsetMin = oMin;
  rt.offsetMax = oMax;
  rt.pivot = pivot;
  return rt;
}

TEST(RectLayout, ComputeRectTable) {
  const RectF parent{100, 50, 1000, 500};
  struct Case {
    const char* label;
    RectTransform rt;
    RectF expected;
  };
  // Each edge is the parent's origin plus anchor times parent size plus offset. With insets, the
  // left edge is 100 + 0 + 10 = 110 and the right edge is 100 + 1000 - 30 = 1070, giving width
  // 960. Inverted anchors put the left edge at 700 and the right at 500, and the width of -200 is
  // kept, not clamped.
  const Case cases[] = {
      {"stretch fills the parent", Make({0, 0}, {1, 1}, {0, 0}, {0, 0}), {100, 50, 1000, 500}},
      {"stretch with insets", Make({0, 0}, {1, 1}, {10, 20}, {-30, -40}), {110, 70, 960, 440}},
      {"fixed fractions, zero offsets", Make({0.12f, 0.08f}, {0.88f, 0.92f}, {0, 0}, {0, 0}),
       {220, 90, 760, 420}},
      {"default: a point at the centre", RectTransform{}, {600, 300, 0, 0}},
      {"top strip hanging from the top", Make({0, 1}, {1, 1}, {0, -100}, {0, 0}, {0.5f, 1}),
       {100, 450, 1000, 100}},
      {"point anchor with size", Make({0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}), {550, 275, 100, 50}},
      {"anchors inverted give a negative size", Make({0.6f, 0}, {0.4f, 1}, {0, 0}, {0, 0}), {700, 50, -200, 500}},
  };
  for (const Case& c : cases) ExpectRect(c.expected, ComputeRect(c.rt, parent), c.label);
}

TEST(RectLayout, SizeAndAnchoredPositionFollowThePivot) {
  struct Case {
    const char* label;
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 size;
    RectF expected;  // in a 1000 x 500 parent at the origin, anchors at the centre
  };
  // The lower-left corner is the anchor point plus the position minus pivot times size. For the
  // last row, x is 500 + 30 - 200 = 330 and y is 250 + 40 - 100 = 190.
  const Case cases[] = {
      {"centre pivot", {0.5f, 0.5f}, {0, 0}, {200, 100}, {400, 200, 200, 100}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {200, 100}, {500, 250, 200, 100}},
      {"top pivot, moved down", {0.5f, 1}, {0, -10}, {200, 100}, {400, 140, 200, 100}},
      {"top-right pivot, moved", {1, 1}, {30, 40}, {200, 100}, {330, 190, 200, 100}},
  };
  for (const Case& c : cases) {
    RectTransform rt;
    // The pivot has to be set before the position, because the same offsets read as a different
    // anchored position under another pivot.
    rt.pivot = c.pivot;
    rt.SetSizeDelta(c.size);
    rt.SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(c.expected, ComputeRect(rt, {0, 0, 1000, 500}), c.label);
    EXPECT_NEAR(rt.AnchoredPosition().x, c.anchoredPosition.x, 1e-4) << c.label;
    EXPECT_NEAR(rt.AnchoredPosition().y, c.anchoredPosition.y, 1e-4) << c.label;
    EXPECT_NEAR(rt.SizeDelta().x, c.size.x, 1e-4) << c.label;
  }
  // Changing the pivot afterwards keeps the rectangle where it is
  RectTransform rt;
  rt.SetSizeDelta({200, 100});
  RectF before = ComputeRect(rt, {0, 0, 1000, 500});
  rt.pivot = {0, 1};
  ExpectRect(before, ComputeRect(rt, {0, 0, 1000, 500}), "pivot change");
  // The rectangle spans 400 to 600 by 200 to 300, so its top-left corner lies at (-100, 50) from
  // the centre anchor (500, 250).
  EXPECT_EQ(rt.AnchoredPosition(), (Vec2{-100, 50}));
}

TEST(CanvasScaler, ScaleFactorBlendsInLogSpace) {
  struct Case {
    Vec2 screen;
    float match;
    float expected;
  };
  // A match of 0 uses the width ratio alone and 1 the height ratio alone. Between them the
  // logarithms are blended: 3840 x 1080 has ratios 2 and 1, so a match of 0.5 gives the square
  // root of 2, not 1.5.
  const Case cases[] = {
      {{1920, 1080}, 0.5f, 1},     {{3840, 2160}, 0.5f, 2},        {{2400, 1080}, 0, 1.25f},
      {{2400, 1080}, 1, 1},        {{3840, 1080}, 0.5f, 1.41421f}, {{1280, 720}, 0.3f, 0.66667f},
      {{0, 1080}, 0.5f, 1},  // no screen yet: a safe 1
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.expected, Canvas::ComputeScaleFactor(c.screen, {1920, 1080}, c.match), 1e-4)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

class RectLayoutScene : public testing::UiFixture {};

TEST_F(RectLayoutScene, WorldAndScreenRectsFollowTheParentChain) {
  engine.screen.width = 2400;
  engine.screen.height = 1080;
  canvas->matchWidthOrHeight = 1;  // scale 1: canvas 2400 x 1080
  ExpectRect({0, 0, 2400, 1080}, canvas->CanvasRect(), "canvas");
  // The canvas element's own rect fields do not move it
  canvasElement->rect.offsetMin = {55, 55};
  ExpectRect({0, 0, 2400, 1080}, WorldRect(*canvasElement), "canvas world");

  Element* panel = engine.CreateElement("Panel", canvasElement);
  panel->rect.anchorMin = {0.25f, 0};
  panel->rect.anchorMax = {0.75f, 1};
  Element* child = engine.CreateElement("Child", panel);
  child->rect.anchorMin = {0, 0};
  child->rect.anchorMax = {1, 0.5f};
  child->rect.offsetMin = {10, 0};
  // The panel covers x from 600 to 1800, so the child starts at 610 and is 1200 - 10 = 1190 wide.
  ExpectRect({610, 0, 1190, 540}, WorldRect(*child), "child");

  canvas->matchWidthOrHeight = 0;  // scale 1.25: canvas 1920 x 864
  ExpectRect({0, 0, 1920, 864}, canvas->CanvasRect(), "scaled canvas");
  // The inset of 10 stays 10 canvas units while the panel shrinks to 960 wide. In pixels
  // everything is multiplied by 1.25, so 490 becomes 612.5.
  ExpectRect({490, 0, 950, 432}, WorldRect(*child), "scaled child, canvas units");
  ExpectRect({612.5f, 0, 1187.5f, 540}, ScreenRect(*child), "scaled child, pixels");
  Vec2 p = ScreenToCanvas(canvas, {1250, 500});
  EXPECT_NEAR(p.x, 1000, 1e-3);
  EXPECT_NEAR(p.y, 400, 1e-3);
}

}  // namespace
}  // namespace tv
