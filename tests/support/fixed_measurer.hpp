// A text measurer with fixed metrics for layout tests: CJK and full-width forms are
// one em wide, everything else half an em; ascent 0.8 em, descent 0.2 em, line 1 em.
#pragma once

#include "engine/backend/text/text_layout.hpp"

namespace tv::testing {

class FixedMeasurer : public TextMeasurer {
 public:
  GlyphMeasure Measure(char32_t cp, const RichTextStyle& style) override {
    float em = static_cast<float>(style.size);
    bool wide = cp >= 0x2E80;
    return {wide ? em : em * 0.5f, em * 0.8f, em * 0.2f, em};
  }
};

}  // namespace tv::testing
