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

std::unique_ptr<Component> Camera::Clone() const {
  auto c = std::make_unique<Camera>();
  c->isMainCamera = isMainCamera;
  c->clearFlags = clearFlags;
  c->backgroundColor = backgroundColor;
  c->orthographic = orthographic;
  c->orthographicSize = orthographicSize;
  c->depth = depth;
  c->position = position;
  c->z = z;
  return c;
}

}  // namespace tv
