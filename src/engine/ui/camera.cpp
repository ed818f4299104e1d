/*
 * Scans the elements in the engine's order on each call and returns the first camera that
 * qualifies as main, or null when there is none.
 */
#include "engine/ui/camera.hpp"

#include "engine/core/engine.hpp"

namespace tv {

Camera* Camera::main(const Engine& engine) {
  for (Element* e : engine.allElements()) {
    if (e->destroyed() || !e->scene() || !e->scene()->loaded || !e->activeInHierarchy()) continue;
    for (const auto& c : e->components()) {
      auto* cam = dynamic_cast<Camera*>(c.get());
      if (cam && cam->enabled() && cam->isMainCamera) return cam;
    }
  }
  return nullptr;
}

}  // namespace tv
