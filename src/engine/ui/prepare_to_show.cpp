/*
 * Walks an element tree depth-first and makes the calls whose results later drawing can reuse:
 * texture surfaces and label widths. Return values are dropped, since only the work done inside
 * those calls matters. Disabled components, inactive children and destroyed elements are skipped.
 */
#include "engine/ui/prepare_to_show.hpp"

#include "engine/assets/sprite.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_metrics.hpp"

namespace tv {
namespace {

void Visit(Engine& engine, const Element& element) {
  for (const auto& owned : element.components()) {
    const Component* c = owned.get();
    if (!c->enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c); image && image->sprite && image->sprite->texture) {
      image->sprite->texture->surface();
    } else if (const auto* label = dynamic_cast<const Text*>(c); label && engine.textMetrics && !label->text.empty()) {
      engine.textMetrics->LineWidth(*label, label->text);
    }
  }
  for (const Element* child : element.children()) {
    if (child->activeSelf() && !child->destroyed()) Visit(engine, *child);
  }
}

}  // namespace

// The root's active flag goes unchecked here, whereas Visit checks it for every child.
void PrepareToShow(Engine& engine, const Element& root) {
  if (!root.destroyed()) Visit(engine, root);
}

}  // namespace tv
