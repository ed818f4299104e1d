/*
 * Checks the world rectangles that vertical and grid layout groups give to their children. Each
 * test builds a container of known size, adds children, sets the group's options and then
 * arranges, mostly by calling Arrange directly and once through a frame step. Expected values are
 * worked out by hand in a space where y grows upwards, so rows are laid from the container's top
 * edge down while a rectangle's y is its lower edge. After an option changes, Arrange has to run
 * again before the rectangles are read.
 */
#include "engine/ui/layout_group.hpp"

#include <gtest/gtest.h>

#include "engine/ui/rect_layout.hpp"
#include "ui_test_support.hpp"

namespace tv {
namespace {

class LayoutGroupTest : public testing::UiFixture {
 protected:
  // Children are made without any size or position of their own
  Element* Child(Element* parent, const char* name, float preferredHeight = -1) {
    // A negative preferred height means that no LayoutElement is added at all, which differs from
    // a preferred height of zero.
    Element* e = engine.CreateElement(name, parent);
    e->AddComponent<Image>();
    if (preferredHeight >= 0) e->AddComponent<LayoutElement>()->preferredHeight = preferredHeight;
    return e;
  }
  static void ExpectRect(RectF expected, RectF actual, const std::string& label) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3) << label;
    EXPECT_NEAR(expected.y, actual.y, 1e-3) << label;
    EXPECT_NEAR(expected.width, actual.width, 1e-3) << label;
    EXPECT_NEAR(expected.height, actual.height, 1e-3) << label;
  }
};

TEST_F(LayoutGroupTest, VerticalListStacksPreferredHeightsFromTheTop) {
  Element* list = Box("ChoiceContainer", canvasElement, {100, 100, 600, 800}, false);
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom: the width is 600 - 10 - 20 = 570 and the first row
  // starts at 900 - 30 = 870, so A's lower edge is 870 - 80 = 790.
  group->padding = {10, 20, 30, 40};
  group->spacing = 12;
  group->childForceExpandHeight = false;
  Element* a = Child(list, "A", 80);
  Element* b = Child(list, "B", 120);
  Element* hidden = Child(list, "Hidden", 500);
  // An inactive child takes neither height nor spacing; if it did, C would lie 500 + 12 = 512
  // lower.
  hidden->SetActive(false);
  Element* c = Child(list, "C", 80);
  group->Arrange();
  // Inner width 570 from x 110; rows from the top (y 900) down, 12 apart
  ExpectRect({110, 790, 570, 80}, WorldRect(*a), "A");
  ExpectRect({110, 658, 570, 120}, WorldRect(*b), "B");
  ExpectRect({110, 566, 570, 80}, WorldRect(*c), "C");

  // Centred alignment puts the leftover height equally above and below
  group->childAlignment = TextAnchor::MiddleCenter;
  group->Arrange();
  float used = 80 + 120 + 80 + 2 * 12;           // 304
  float top = 900 - 30 - (800 - 70 - used) / 2;  // 657
  ExpectRect({110, top - 80, 570, 80}, WorldRect(*a), "A centred");
}

TEST_F(LayoutGroupTest, ForceExpandSharesTheHeightAndRunsInLateUpdate) {
  Element* list = Box("List", canvasElement, {0, 0, 400, 300}, false);
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  // Two gaps of 10 leave 280 of the 300 units, so the three children, which ask for no height, get
  // 93.3333 each.
  group->spacing = 10;
  Element* a = Child(list, "A");
  Element* b = Child(list, "B");
  Element* c = Child(list, "C");
  Step();  // arranged by the frame's layout pass
  ExpectRect({0, 206.6667f, 400, 93.3333f}, WorldRect(*a), "A");
  ExpectRect({0, 103.3333f, 400, 93.3333f}, WorldRect(*b), "B");
  ExpectRect({0, 0, 400, 93.3333f}, WorldRect(*c), "C");

  // Uncontrolled children keep their own size, in equal slots
  group->childControlWidth = false;
  group->childControlHeight = false;
  group->childAlignment = TextAnchor::UpperCenter;
  for (Element* e : {a, b, c}) {
    // With both anchors on the parent's upper-left corner, the offsets alone fix the size at 100 x
    // 50.
    e->rect.anchorMin = e->rect.anchorMax = {0, 1};
    e->rect.offsetMin = {0, -50};
    e->rect.offsetMax = {100, 0};
  }
  group->Arrange();
  // Each child is centred across, (400 - 100) / 2 = 150, and sits at the top of its slot. B's slot
  // starts 93.3333 + 10 below the top, at 196.6667, so its lower edge is 146.6667.
  ExpectRect({150, 250, 100, 50}, WorldRect(*a), "A own size");
  ExpectRect({150, 146.6667f, 100, 50}, WorldRect(*b), "B own size");
}

TEST_F(LayoutGroupTest, GridOfTenCellsFillsRowsByColumnCount) {
  Element* grid = Box("SaveSlotGrid", canvasElement, {0, 0, 1000, 600}, false);
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = {180, 120};
  layout->spacing = {10, 20};
  layout->padding = {5, 0, 15, 0};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 5;
  std::vector<Element*> cells;
  for (int i = 0; i < 10; ++i) cells.push_back(Child(grid, ("Slot" + std::to_string(i)).c_str()));
  layout->Arrange();
  for (int i = 0; i < 10; ++i) {
    // Columns are 180 + 10 apart and rows 120 + 20. Slot 7 is in column 2 of row 1: x is 5 + 380 =
    // 385 and its top is 600 - 15 - 140 = 445.
    float x = 5 + (i % 5) * 190.0f;
    float top = 600 - 15 - (i / 5) * 140.0f;
    ExpectRect({x, top - 120, 180, 120}, WorldRect(*cells[static_cast<std::size_t>(i)]), "slot " + std::to_string(i));
  }

  // From the lower-right corner, column by column, two rows fixed
  layout->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  layout->constraintCount = 2;
  layout->startAxis = GridLayoutGroup::Axis::Vertical;
  // Only the filling order turns round. The block itself stays at the upper left of the padded
  // area, so its last column starts at 5 + 4 * 190 = 765 and not against the grid's right edge.
  layout->startCorner = GridLayoutGroup::Corner::LowerRight;
  layout->Arrange();
  // Cell 0 is the bottom-right of a 5 x 2 block; cell 1 above it; cell 2 left of cell 0
  ExpectRect({5 + 4 * 190.0f, 600 - 15 - 140 - 120, 180, 120}, WorldRect(*cells[0]), "lower right");
  ExpectRect({5 + 4 * 190.0f, 600 - 15 - 120, 180, 120}, WorldRect(*cells[1]), "above it");
  ExpectRect({5 + 3 * 190.0f, 600 - 15 - 140 - 120, 180, 120}, WorldRect(*cells[2]), "left of it");

  // Flexible: as many columns as fit (1000 - 5 + 10) / 190 = 5
  layout->constraint = GridLayoutGroup::Constraint::Flexible;
  layout->startAxis = GridLayoutGroup::Axis::Horizontal;
  layout->startCorner = GridLayoutGroup::Corner::UpperLeft;
  layout->Arrange();
  // Cell 5 opening the second row shows that five columns were chosen.
  ExpectRect({5, 600 - 15 - 140 - 120, 180, 120}, WorldRect(*cells[5]), "second row");
}

TEST_F(LayoutGroupTest, IgnoreLayoutAndMinHeightAreHonoured) {
  Element* list = Box("List", canvasElement, {0, 0, 400, 100}, false);
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  Element* a = Child(list, "A", 80);
  a->GetComponent<LayoutElement>()->minHeight = 40;
  Element* b = Child(list, "B", 80);
  b->GetComponent<LayoutElement>()->minHeight = 40;
  Element* free = Child(list, "Free");
  free->AddComponent<LayoutElement>()->ignoreLayout = true;
  // An arbitrary marker value: if the group placed this child after all, the offset would no
  // longer be 7, 7.
  free->rect.offsetMax = {7, 7};
  group->Arrange();
  // 160 preferred in 100: sizes blend from min (40) towards preferred by the space left
  EXPECT_NEAR(WorldRect(*a).height, 50, 1e-3);
  EXPECT_NEAR(WorldRect(*b).height, 50, 1e-3);
  EXPECT_EQ(free->rect.offsetMax, (Vec2{7, 7}));
}

}  // namespace
}  // namespace tv
