// Text measurement for layout: how tall a label's text is when wrapped to a width.
// The back end that draws text provides it (Engine::textMetrics); without one, layout
// that needs it leaves sizes as they are.
//
//   if (tv::TextMetrics* m = engine.textMetrics) height = m->PreferredHeight(*label, width);
//
// Sizes are canvas units of the label's canvas; the label's font, size, rich text and
// line spacing apply, its rectangle's height does not (nothing is truncated).
#pragma once

#include <string>

namespace tv {

class Text;

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Height of the laid-out text at `width` canvas units (0 for an empty text)
  virtual float PreferredHeight(const Text& label, float width) = 0;
  // Width of `text` set on one line in the label's style (the label's own text unused)
  virtual float LineWidth(const Text& label, const std::string& text) = 0;
};

}  // namespace tv
