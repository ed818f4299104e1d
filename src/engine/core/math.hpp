// Small value types shared by the whole engine: 2D vector, rectangle, colour.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::Vec2 p{10, 20};
//   tv::RectF r{0, 0, 100, 50};      // x, y from the bottom-left, y up
//   bool in = r.Contains(p);
//
// Plain aggregates; no invariants beyond finite numbers.
#pragma once

#include <cmath>

namespace tv {

struct Vec2 {
  float x = 0;
  float y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

// Axis-aligned rectangle: position of the bottom-left corner and size
struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  friend bool operator==(const RectF&, const RectF&) = default;
};

// Four floats from 0 to 1
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace tv
