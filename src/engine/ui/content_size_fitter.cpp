/*
 * Finds the label, gets its text height for the current width and turns that into the element's
 * size delta. The measurement is reused until a field of Key changes, while the delta is worked
 * out on each call, since the parent's height or the anchors may have changed.
 */
#include "engine/ui/content_size_fitter.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_metrics.hpp"

namespace tv {

void ContentSizeFitter::Fit() {
  TextMetrics* metrics = engine().textMetrics;
  Element* self = element();
  if (!metrics || !self) return;
  Element* holder = self;
  const Text* label = self->GetComponent<Text>();
  if (!label) {
    for (Element* child : self->children()) {
      if ((label = child->GetComponent<Text>())) {
        holder = child;
        break;
      }
    }
  }
  if (!label) return;

  float width = WorldRect(*holder).width;
  Key key{label->text, label->font.get(), label->fontSize, label->lineSpacing, label->supportRichText, width};
  if (!(measured_.fitted && key == measured_.key)) {
    measured_.key = std::move(key);
    measured_.textHeight = metrics->PreferredHeight(*label, width);
    measured_.fitted = true;
  }

  // A stretched child keeps its insets: the element grows by them
  float height = measured_.textHeight;
  if (holder != self) {
    float span = holder->rect.anchorMax.y - holder->rect.anchorMin.y;
    // Solves child height = span * element height + size delta: text of 100 with insets of 10
    // above and below (delta -20, span 1) needs 120.
    if (span > 0) height = (measured_.textHeight - holder->rect.SizeDelta().y) / span;
  }
  float parentHeight = self->parent() ? WorldRect(*self->parent()).height : 0;
  float sizeDelta = height - parentHeight * (self->rect.anchorMax.y - self->rect.anchorMin.y);
  Vec2 size = self->rect.SizeDelta();
  // The tolerance keeps rounding noise from writing the rectangle every frame.
  if (std::fabs(size.y - sizeDelta) > 0.01f) self->rect.SetSizeDelta({size.x, sizeDelta});
}

}  // namespace tv
