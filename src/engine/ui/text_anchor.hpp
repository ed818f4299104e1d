// Nine-way alignment of text in its rectangle and of children in a layout group.
#pragma once

namespace tv {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// 0 left/top .. 0.5 centre .. 1 right/bottom
inline float HorizontalFraction(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float VerticalFractionFromTop(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace tv
