// Helpers for UI tests: a canvas scene on the headless engine fixture, elements placed by
// pixel rectangles, and input frames sent through the real dispatch path.
//
//   class ButtonTest : public tv::testing::UiFixture {};
//   tv::Element* b = Box("Ok", canvas, {100, 100, 200, 80});
//   Click({150, 120});
#pragma once

#include <functional>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "support/headless_fixture.hpp"

namespace tv::testing {

class UiFixture : public EngineFixture {
 protected:
  UiFixture() {
    scene = engine.CreateScene("Test");
    canvasElement = engine.CreateElement("Canvas", nullptr, scene);
    canvas = canvasElement->AddComponent<Canvas>();
    eventSystem = engine.CreateElement("EventSystem", nullptr, scene)->AddComponent<EventSystem>();
  }

  // An element whose rectangle is r (x, y, width, height) inside its parent, bottom-left
  // anchored; with an image when withImage
  Element* Box(const char* name, Element* parent, RectF r, bool withImage = true) {
    Element* e = engine.CreateElement(name, parent);
    e->rect.anchorMin = {0, 0};
    e->rect.anchorMax = {0, 0};
    e->rect.offsetMin = {r.x, r.y};
    e->rect.offsetMax = {r.x + r.width, r.y + r.height};
    if (withImage) e->AddComponent<Image>();
    return e;
  }

  // One frame whose input is set up by feed
  void Frame(const std::function<void(Input&)>& feed) { StepFrame(feed); }
  void MouseDown(Vec2 p) {
    Frame([&](Input& in) {
      in.SetMousePosition(p);
      in.PressMouse();
    });
  }
  void MouseMove(Vec2 p) {
    Frame([&](Input& in) { in.SetMousePosition(p); });
  }
  void MouseUp(Vec2 p) {
    Frame([&](Input& in) {
      in.SetMousePosition(p);
      in.ReleaseMouse();
    });
  }
  void Click(Vec2 p) {
    MouseDown(p);
    MouseUp(p);
  }
  void TouchFrame(int finger, TouchPhase phase, Vec2 p) {
    Frame([&](Input& in) { in.SetTouches({Touch{finger, phase, p}}); });
  }

  Scene* scene = nullptr;
  Element* canvasElement = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* eventSystem = nullptr;
};

}  // namespace tv::testing
