/*
 * Drives a vertical scroll view with simulated mouse frames and checks where its content ends up.
 * The fixture nests content in a viewport in a scroll element, and the tests read the content's
 * anchored position, which is 0 at the top and grows as the view moves down. Input passes through
 * the event system frame by frame, so drags, wheel steps and inertia act as they would in a
 * running scene. Tests that need exact drag distances switch inertia off first.
 */
#include "engine/ui/scroll_rect.hpp"

#include <gtest/gtest.h>

#include "engine/ui/mask.hpp"
#include "engine/ui/rect_layout.hpp"
#include "ui_test_support.hpp"

namespace tv {
namespace {

class ScrollRectTest : public testing::UiFixture {
 protected:
  // The viewport is 600 high and the content 2600, which leaves 2000 units of travel; the limits
  // expected below come from that.
  ScrollRectTest() {
    scrollEl = Box("Scroll", canvasElement, {100, 100, 800, 600});
    scroll = scrollEl->AddComponent<ScrollRect>();
    viewport = engine.CreateElement("Viewport", scrollEl);
    viewport->rect.anchorMin = {0, 0};
    viewport->rect.anchorMax = {1, 1};
    viewport->AddComponent<Image>();
    viewport->AddComponent<Mask>()->showMaskGraphic = false;
    // A 2600-high strip hanging from the top of the viewport
    content = engine.CreateElement("Content", viewport);
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    // With the pivot on the top edge, changing the height grows the content downwards and an
    // anchored y of 0 lines its top up with the viewport's. It is set before the size and
    // position, which are both measured through it.
    content->rect.pivot = {0.5f, 1};
    // The anchors stretch across the viewport, so a width delta of 0 means exactly as wide as the
    // viewport.
    content->rect.SetSizeDelta({0, 2600});
    content->rect.SetAnchoredPosition({0, 0});
    scroll->viewport = viewport;
    scroll->content = content;
    scroll->horizontal = false;
  }
  // Takes four frames: press, a halfway move that is purely vertical, the final move and the
  // release. Any sideways part arrives only with the last move.
  void Drag(Vec2 from, Vec2 to) {
    MouseDown(from);
    MouseMove({from.x, (from.y + to.y) / 2});
    MouseMove(to);
    MouseUp(to);
  }
  Element* scrollEl;
  ScrollRect* scroll;
  Element* viewport;
  Element* content;
};

TEST_F(ScrollRectTest, DragMovesContentAlongEnabledAxesOnly) {
  scroll->inertia = false;
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4);  // top shown
  // The pointer rises 400 and also moves 50 sideways. The full 400 reaches the content, while the
  // sideways part is dropped because horizontal is off. The normalized position falls from 1 to
  // 0.8.
  Drag({500, 300}, {550, 700});
  EXPECT_NEAR(content->rect.AnchoredPosition().y, 400, 1e-3);
  EXPECT_NEAR(content->rect.AnchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(scroll->normalizedPosition().y, 1 - 400.0f / 2000, 1e-4);
}

TEST_F(ScrollRectTest, MovementTypesAtTheEdges) {
  scroll->inertia = false;
  // Clamped: dragging down past the top stays at the top
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag({500, 600}, {500, 200});
  EXPECT_NEAR(content->rect.AnchoredPosition().y, 0, 1e-3);
  // Each of these drags is worth 580, so three reach only 1740 and the fourth is the one that runs
  // into the limit at 2000.
  Drag({500, 110}, {500, 690});  // and 5000 up cannot pass the bottom
  Drag({500, 110}, {500, 690});
  Drag({500, 110}, {500, 690});
  Drag({500, 110}, {500, 690});
  EXPECT_NEAR(content->rect.AnchoredPosition().y, 2000, 1e-3);

  // Unrestricted: goes past and stays there
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  scroll->elasticity = 0;
  // Starting from the bottom at 2000, one more drag of 580 ends at 2580, and the idle steps after
  // it must not pull it back.
  Drag({500, 110}, {500, 690});
  Step(30);
  EXPECT_NEAR(content->rect.AnchoredPosition().y, 2580, 1e-3);

  // Elastic: pulled back inside after the release
  scroll->movementType = ScrollRect::MovementType::Elastic;
  scroll->elasticity = 0.1f;
  Step(120);
  // The pull starts from the 580 overshoot left by the previous part. The tolerance is wider here
  // because the return is gradual and need not land exactly on the edge.
  EXPECT_NEAR(content->rect.AnchoredPosition().y, 2000, 0.5);
}

// Inertia is not set here, so the test relies on it being on by default.
TEST_F(ScrollRectTest, InertiaKeepsMovingAndSlowsDown) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  MouseDown({500, 200});
  // Five even moves of 20 give the view a steady speed, and the release happens at the last point
  // so that it adds no distance of its own.
  for (int i = 1; i <= 5; ++i) MouseMove({500, 200 + 20.0f * i});
  MouseUp({500, 300});
  float released = content->rect.AnchoredPosition().y;
  Step(1);
  float next = content->rect.AnchoredPosition().y;
  EXPECT_GT(next, released);
  Step(300);
  float settled = content->rect.AnchoredPosition().y;
  EXPECT_GT(settled, next);
  EXPECT_LE(settled, 2000.001f);
  // The velocity must end at exactly zero, not merely become very small.
  EXPECT_EQ(scroll->velocity.y, 0);
}

TEST_F(ScrollRectTest, WheelScrollsTheViewUnderThePointerWithinItsBounds) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Element* other = Box("Other", canvasElement, {1000, 100, 400, 600});
  auto wheel = [&](Vec2 at, float steps) {
    Frame([&](Input& in) {
      in.SetMousePosition(at);
      in.AddMouseScroll({0, steps});
    });
  };
  // Three steps move 60, so one step is worth 20 units. Ten steps back would be 200 and 500 steps
  // down 10000, both far beyond the limits.
  wheel({500, 400}, -3);  // towards the player: further down the content
  EXPECT_NEAR(content->rect.AnchoredPosition().y, 60, 1e-3);
  wheel({1200, 400}, -3);  // over another element: nothing
  EXPECT_NEAR(content->rect.AnchoredPosition().y, 60, 1e-3);
  wheel({500, 400}, 10);  // back up, and no further than the top
  EXPECT_NEAR(content->rect.AnchoredPosition().y, 0, 1e-3);
  wheel({500, 400}, -500);
  EXPECT_NEAR(content->rect.AnchoredPosition().y, 2000, 1e-3) << "the last line stays in view";
  other->SetActive(false);
}

TEST_F(ScrollRectTest, ThumbFollowsThePositionAndIsAbsentWhenTheContentFits) {
  // Starts outside the 0 to 1 range so that a value left unwritten fails the checks.
  float bottom = -1, size = -1;
  ASSERT_TRUE(scroll->VerticalThumb(&bottom, &size));
  EXPECT_NEAR(size, 600.0f / 2600, 1e-4);
  EXPECT_NEAR(bottom, 1 - size, 1e-4);  // at the top
  scroll->SetNormalizedPosition({0, 0});
  ASSERT_TRUE(scroll->VerticalThumb(&bottom, &size));
  EXPECT_NEAR(bottom, 0, 1e-4);
  // Content exactly as high as the viewport already counts as fitting.
  content->rect.SetSizeDelta({0, 600});
  EXPECT_FALSE(scroll->VerticalThumb(&bottom, &size));
  content->rect.SetSizeDelta({0, 60000});
  ASSERT_TRUE(scroll->VerticalThumb(&bottom, &size));
  // The plain ratio would be 600 / 60000 = 0.01, so the lower bound of 1/12 takes over.
  EXPECT_NEAR(size, 1.0f / 12, 1e-4) << "a very long content keeps a visible thumb";
}

TEST_F(ScrollRectTest, DuplicateOfAScrollViewInADragStartsAtRest) {
  scroll->elasticity = 0.4f;
  MouseDown({500, 300});
  MouseMove({500, 450});
  MouseMove({500, 600});
  ASSERT_TRUE(scroll->dragging());
  // Without a live drag and a nonzero velocity, the checks on the copy below would prove nothing.
  ASSERT_NE(scroll->velocity.y, 0);
  Element* copy = engine.Duplicate(*scrollEl);
  auto* copied = copy->GetComponent<ScrollRect>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->elasticity, 0.4f);
  EXPECT_FALSE(copied->horizontal);
  // The copy therefore still points at the original's content, not at the duplicated child.
  EXPECT_EQ(copied->content.get(), content);  // references are copied as they are
  EXPECT_FALSE(copied->dragging());
  EXPECT_EQ(copied->velocity, (Vec2{0, 0}));
  MouseUp({500, 600});
}

}  // namespace
}  // namespace tv
