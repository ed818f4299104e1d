// Layout groups: arrange an element's active children, which then need no size or
// position of their own. Arranging happens in LateUpdate (the layout pass of a frame);
// Arrange() does it at once.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto* list = container->AddComponent<tv::VerticalLayoutGroup>();
//   list->spacing = 12; list->childControlHeight = true;
//   button->AddComponent<tv::LayoutElement>()->preferredHeight = 80;
//
// Arranged children get both anchors at the group's top-left (0, 1) and their offsets
// set (pivots are kept). A child with LayoutElement::ignoreLayout is left alone. A
// controlled child's min and preferred sizes come from its LayoutElement (unset: 0; an
// Image with a picture prefers the picture's size); a child whose size is not controlled
// keeps its current size. The placement rules are those of the common UI toolkits:
// min and preferred sizes are blended by the available space, free space goes to the
// flexible children (forceExpand makes every child flexible), leftover space is placed
// by childAlignment.
#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/text_anchor.hpp"

namespace tv {

class Element;

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

// Size hints of one child; a negative value means "not set"
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<LayoutElement>(*this); }
};

// Children from top to bottom
class VerticalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Control: the group sets the child's size (preferred size; the inner width when expanding)
  bool childControlWidth = true;
  bool childControlHeight = true;
  // Expand: free space is shared among the children
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void Arrange();
  void LateUpdate() override { Arrange(); }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<VerticalLayoutGroup>(*this); }
};

// Children in cells of a fixed size, row by row (or column by column)
class GridLayoutGroup : public Component {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void Arrange();
  void LateUpdate() override { Arrange(); }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<GridLayoutGroup>(*this); }
};

// Preferred/min size along one axis of a child, as the layout groups read it
float PreferredHeightOf(const Element& child);
float PreferredWidthOf(const Element& child);
float MinHeightOf(const Element& child);
float MinWidthOf(const Element& child);

}  // namespace tv
