#include "game/ui/safe_area_fitter.hpp"

#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"

namespace tovalen {

void TovalenSafeAreaFitter::Awake() {
  rect_ = element() ? &element()->rect : nullptr;
  ApplySafeArea();
}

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
  if (!rect_ && element()) rect_ = &element()->rect;
  if (!rect_ || !element()) return;
  const tv::Screen& screen = engine().screen;
  if (screen.width <= 0 || screen.height <= 0) return;

  tv::RectF s = screen.safeArea;
  auto w = static_cast<float>(screen.width);
  auto h = static_cast<float>(screen.height);
  lastSafeArea = s;
  lastScreenSize = {w, h};

  rect_->anchorMin = {s.x / w, s.y / h};
  rect_->anchorMax = {(s.x + s.width) / w, (s.y + s.height) / h};
  rect_->offsetMin = {0, 0};
  rect_->offsetMax = {0, 0};
}

std::unique_ptr<tv::Component> TovalenSafeAreaFitter::Clone() const {
  // A copy fits its own element afresh
  return std::make_unique<TovalenSafeAreaFitter>();
}

}  // namespace tovalen
