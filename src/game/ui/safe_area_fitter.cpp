/*
 * Turns the screen's safe area into anchor fractions on the element's rectangle. Awake, OnEnable
 * and a change noticed by Update all lead to ApplySafeArea, which records the values Update
 * compares with.
 */
#include "game/ui/safe_area_fitter.hpp"

#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"

namespace tovalen {

void TovalenSafeAreaFitter::Awake() { ApplySafeArea(); }

void TovalenSafeAreaFitter::OnEnable() { ApplySafeArea(); }

void TovalenSafeAreaFitter::Update() {
  const tv::Screen& screen = engine().screen;
  const tv::RectF& safe = screen.safeArea;
  bool areaChanged = safe.x != lastSafeArea.x || safe.y != lastSafeArea.y || safe.width != lastSafeArea.width ||
                     safe.height != lastSafeArea.height;
  bool sizeChanged = static_cast<float>(screen.width) != lastScreenSize.x ||
                     static_cast<float>(screen.height) != lastScreenSize.y;
  if (areaChanged || sizeChanged) ApplySafeArea();
}

void TovalenSafeAreaFitter::ApplySafeArea() {
  if (!element()) return;
  const tv::Screen& screen = engine().screen;
  // Avoids dividing by zero. Nothing is recorded, so Update still sees a later valid size as a
  // change.
  if (screen.width <= 0 || screen.height <= 0) return;

  tv::RectF s = screen.safeArea;
  auto w = static_cast<float>(screen.width);
  auto h = static_cast<float>(screen.height);
  lastSafeArea = s;
  lastScreenSize = tv::Vec2{w, h};

  tv::RectTransform& rect = element()->rect;
  // On an 800x400 screen, a safe area of {40, 0, 720, 400} gives anchors (0.05, 0) and (0.95, 1).
  rect.anchorMin = {s.x / w, s.y / h};
  rect.anchorMax = {(s.x + s.width) / w, (s.y + s.height) / h};
  rect.offsetMin = {0, 0};
  rect.offsetMax = {0, 0};
}

}  // namespace tovalen
