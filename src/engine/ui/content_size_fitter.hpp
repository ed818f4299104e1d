// Content size fitter: makes its element as tall as its text, so a scroll view's content
// holds every line of a label whatever its length.
//
//   content->AddComponent<tv::ContentSizeFitter>();   // in LateUpdate, before drawing
//
// The text is the Text on the element itself or, failing that, on its first child that
// carries one; a child's own top and bottom insets are kept as margins. The height
// changes around the element's pivot; anchors and width stay. Needs Engine::textMetrics
// (a back end that draws text); without it the element keeps its size.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/not_copied.hpp"

namespace tv {

class Font;

class ContentSizeFitter : public Component {
 public:
  // Fits at once (LateUpdate does it every frame)
  void Fit();
  void LateUpdate() override { Fit(); }
  // Before scroll views, which clamp their content in their own LateUpdate
  int UpdateOrder() const override { return -1000; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ContentSizeFitter>(*this); }

 private:
  // What the last measurement depended on: the text is laid out again only when it changes
  struct Key {
    std::string text;
    const Font* font = nullptr;
    int fontSize = 0;
    float lineSpacing = 1;
    bool richText = true;
    float width = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Measured {
    Key key;
    float textHeight = 0;
    bool fitted = false;
  };
  NotCopied<Measured> measured_;  // a copy measures its own text
};

}  // namespace tv
