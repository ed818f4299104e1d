// Camera: what the back end clears the screen with before drawing the canvases.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto* cam = engine.CreateElement("Main Camera", nullptr, scene)->AddComponent<tv::Camera>();
//   cam->isMainCamera = true; cam->backgroundColor = tv::Color::Black();
//
// The main camera is the first active, enabled camera marked isMainCamera in the loaded
// scenes (Camera::main). Canvases are drawn in screen space over it.
#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace tv {

class Engine;

class Camera : public Component {
 public:
  enum class ClearFlags { SolidColor, Nothing };

  bool isMainCamera = false;
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool orthographic = true;
  float orthographicSize = 5;
  float depth = 0;
  // Position in world space; a 2D camera looks along +z from z = -10
  Vec2 position{0, 0};
  float z = -10;

  static Camera* main(const Engine& engine);
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }
};

}  // namespace tv
