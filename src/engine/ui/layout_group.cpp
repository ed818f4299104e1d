/*
 * Positions the children of vertical and grid groups by rewriting their anchors and offsets. Each
 * Arrange collects the participating children, works out sizes and a start offset within the
 * padding, then sets each axis through SetChildAlongAxis. The vertical group draws on layout
 * hints, sprite sizes or current rectangles, while the grid gives each child cellSize. Both start
 * from the group's own rectangle, so a nested group has to be arranged after the outer one has
 * sized it.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/element.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"

namespace tv {

namespace {

const LayoutElement* HintsOf(const Element& e) {
  const LayoutElement* le = e.GetComponent<LayoutElement>();
  return le && le->enabled() ? le : nullptr;
}

float SpriteSize(const Element& e, int axis) {
  const Image* img = e.GetComponent<Image>();
  if (!img || !img->enabled() || !img->sprite) return 0;
  return axis == 0 ? img->sprite->rect.width : img->sprite->rect.height;
}

float MinOf(const Element& e, int axis) {
  const LayoutElement* le = HintsOf(e);
  // A negative hint means unset, as does a missing or disabled LayoutElement; both end as 0.
  float v = le ? (axis == 0 ? le->minWidth : le->minHeight) : -1;
  return v >= 0 ? v : 0;
}

float PreferredOf(const Element& e, int axis) {
  const LayoutElement* le = HintsOf(e);
  float v = le ? (axis == 0 ? le->preferredWidth : le->preferredHeight) : -1;
  // Only a negative hint falls back to the sprite; an explicit 0 is kept. The result never drops
  // below the minimum: a 30 wide sprite with minWidth 50 prefers 50.
  if (v < 0) v = SpriteSize(e, axis);
  return std::max(v, MinOf(e, axis));
}

float FlexibleOf(const Element& e, int axis) {
  const LayoutElement* le = HintsOf(e);
  float v = le ? (axis == 0 ? le->flexibleWidth : le->flexibleHeight) : -1;
  return v > 0 ? v : 0;
}

bool Takespart(const Element& e) {
  // Tests the child's own active flag, so an inactive ancestor does not remove it from the layout.
  if (!e.activeSelf() || e.destroyed()) return false;
  const LayoutElement* le = HintsOf(e);
  return !(le && le->ignoreLayout);
}

std::vector<Element*> LaidOutChildren(const Element& group) {
  std::vector<Element*> out;
  for (Element* c : group.children()) {
    if (Takespart(*c)) out.push_back(c);
  }
  return out;
}

// Places a child by the distance of its near edge from the group's left (axis 0) or top
// (axis 1) edge; anchors move to the group's top-left corner
void SetChildAlongAxis(Element& child, int axis, float pos, float size) {
  RectTransform& rt = child.rect;
  if (axis == 0) {
    rt.anchorMin.x = 0;
    rt.anchorMax.x = 0;
    rt.offsetMin.x = pos;
    rt.offsetMax.x = pos + size;
  } else {
    rt.anchorMin.y = 1;
    rt.anchorMax.y = 1;
    // Offsets grow upwards from the top anchor, hence the signs: pos 10 and size 30 give
    // offsetMax.y -10 and offsetMin.y -40.
    rt.offsetMax.y = -pos;
    rt.offsetMin.y = -pos - size;
  }
}

float CurrentSize(const Element& child, int axis) {
  RectF r = WorldRect(child);
  return axis == 0 ? r.width : r.height;
}

float AlignmentOnAxis(TextAnchor a, int axis) { return axis == 0 ? HorizontalFraction(a) : VerticalFractionFromTop(a); }

float PaddingStart(const RectOffset& p, int axis) { return axis == 0 ? p.left : p.top; }
float PaddingTotal(const RectOffset& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }

// Where content of the given size starts so that leftover space follows the alignment
float StartOffset(float available, const RectOffset& padding, TextAnchor alignment, int axis, float required) {
  // With 100 available, padding 10 + 10 and content 60, the surplus is 20, and a fraction of 0.5
  // starts the content at 20. Content that is too large makes the surplus negative and, unless the
  // fraction is 0, starts before the padding.
  float surplus = available - required - PaddingTotal(padding, axis);
  return PaddingStart(padding, axis) + surplus * AlignmentOnAxis(alignment, axis);
}

struct Sizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

Sizes ChildSizes(const Element& child, int axis, bool controlSize, bool forceExpand) {
  Sizes s;
  if (controlSize) {
    s.min = MinOf(child, axis);
    s.preferred = PreferredOf(child, axis);
    s.flexible = FlexibleOf(child, axis);
  } else {
    // An uncontrolled child has equal minimum and preferred sizes, so the blend in Arrange cannot
    // shrink it.
    s.min = s.preferred = CurrentSize(child, axis);
    s.flexible = 0;
  }
  if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

}  // namespace

float PreferredHeightOf(const Element& child) { return PreferredOf(child, 1); }
float PreferredWidthOf(const Element& child) { return PreferredOf(child, 0); }
float MinHeightOf(const Element& child) { return MinOf(child, 1); }
float MinWidthOf(const Element& child) { return MinOf(child, 0); }

void VerticalLayoutGroup::Arrange() {
  if (!element()) return;
  std::vector<Element*> children = LaidOutChildren(*element());
  if (children.empty()) return;
  RectF self = WorldRect(*element());

  // Across (width): each child on its own within the inner width
  float innerWidth = self.width - PaddingTotal(padding, 0);
  for (Element* child : children) {
    Sizes s = ChildSizes(*child, 0, childControlWidth, childForceExpandWidth);
    // The upper bound is never below s.min, as std::clamp requires, because PreferredOf already
    // includes the minimum. With inner width 200, minimum 50 and preferred 120, the child gets
    // 120, or 200 if it is flexible.
    float size = childControlWidth ? std::clamp(innerWidth, s.min, s.flexible > 0 ? std::max(innerWidth, s.min) : s.preferred)
                                   : s.preferred;
    float start = StartOffset(self.width, padding, childAlignment, 0, size);
    SetChildAlongAxis(*child, 0, start, size);
  }

  // Along (height): blend min to preferred by the space there is, share the rest
  std::vector<Sizes> sizes;
  float totalMin = PaddingTotal(padding, 1), totalPreferred = totalMin, totalFlexible = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    Sizes s = ChildSizes(*children[i], 1, childControlHeight, childForceExpandHeight);
    float gap = i > 0 ? spacing : 0;
    totalMin += s.min + gap;
    totalPreferred += s.preferred + gap;
    totalFlexible += s.flexible;
    sizes.push_back(s);
  }
  float available = self.height;
  float pos = PaddingStart(padding, 1);
  float perFlexible = 0;
  float surplus = available - totalPreferred;
  if (surplus > 0) {
    if (totalFlexible == 0) {
      // Without flexible children the whole block is aligned. StartOffset subtracts the padding
      // itself, so it is taken out of the total here to avoid counting it twice.
      pos = StartOffset(available, padding, childAlignment, 1, totalPreferred - PaddingTotal(padding, 1));
    } else {
      perFlexible = surplus / totalFlexible;
    }
  }
  float lerp = 0;
  // Two children of minimum 20 and preferred 60 with spacing 10 and no padding total 50 and 130.
  // In 90 the blend is 0.5, so each gets 40, and 40 + 10 + 40 fills the group. The test avoids
  // dividing by zero when the totals match.
  if (totalMin != totalPreferred) lerp = std::clamp((available - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Sizes& s = sizes[i];
    float size = s.min + (s.preferred - s.min) * lerp + s.flexible * perFlexible;
    if (childControlHeight) {
      SetChildAlongAxis(*children[i], 1, pos, size);
    } else {
      // The child keeps its own height and is aligned within its slot: 50 high in a slot of 80, a
      // fraction of 0.5 moves it down by 15.
      float own = CurrentSize(*children[i], 1);
      SetChildAlongAxis(*children[i], 1, pos + (size - own) * AlignmentOnAxis(childAlignment, 1), own);
    }
    pos += size + spacing;
  }
}

void GridLayoutGroup::Arrange() {
  if (!element()) return;
  std::vector<Element*> children = LaidOutChildren(*element());
  int n = static_cast<int>(children.size());
  if (n == 0) return;
  RectF self = WorldRect(*element());

  int countX = 1, countY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    countX = std::max(1, constraintCount);
    // Rounds up so a partly filled last row counts: 7 children in 3 columns need 3 rows.
    countY = (n + countX - 1) / countX;
  } else if (constraint == Constraint::FixedRowCount) {
    countY = std::max(1, constraintCount);
    countX = (n + countY - 1) / countY;
  } else {
    auto fit = [](float space, float cell, float gap) {
      // Avoids dividing by zero or a negative step; the clamps below cut the large count down to
      // the children present.
      if (cell + gap <= 0) return 1 << 20;
      // The last cell needs no gap after it, so one gap is added to the space: 320 with cells of
      // 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a cell
      // that just fits.
      return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    countX = fit(self.width - PaddingTotal(padding, 0), cellSize.x, spacing.x);
    countY = fit(self.height - PaddingTotal(padding, 1), cellSize.y, spacing.y);
  }

  int perLine, cellsX, cellsY;
  if (startAxis == Axis::Horizontal) {
    perLine = countX;
    // Limited to cells in use, so alignment is based on the occupied block: 2 children with room
    // for 4 columns count as 2.
    cellsX = std::clamp(countX, 1, n);
    cellsY = std::clamp(countY, 1, (n + perLine - 1) / perLine);
  } else {
    perLine = countY;
    cellsY = std::clamp(countY, 1, n);
    cellsX = std::clamp(countX, 1, (n + perLine - 1) / perLine);
  }
  float requiredX = cellsX * cellSize.x + (cellsX - 1) * spacing.x;
  float requiredY = cellsY * cellSize.y + (cellsY - 1) * spacing.y;
  float startX = StartOffset(self.width, padding, childAlignment, 0, requiredX);
  float startY = StartOffset(self.height, padding, childAlignment, 1, requiredY);
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < n; ++i) {
    int x = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
    int y = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
    // Mirrors within the occupied block: with 3 cells across, column 0 becomes column 2.
    if (fromRight) x = cellsX - 1 - x;
    if (fromBottom) y = cellsY - 1 - y;
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0, startX + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1, startY + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

}  // namespace tv
