// TextMetrics over a FontLibrary: measures labels exactly as the UiRenderer lays them out.
//
//   tv::FontTextMetrics metrics(fonts);
//   engine.textMetrics = &metrics;    // lives as long as the engine uses it
//
// The label is laid out at its canvas's scale, so hinting and pixel font sizes match
// what is drawn; the result is given back in canvas units.
#pragma once

#include "engine/ui/text_metrics.hpp"

namespace tv {

class FontLibrary;

class FontTextMetrics : public TextMetrics {
 public:
  explicit FontTextMetrics(FontLibrary& fonts) : fonts_(fonts) {}
  float PreferredHeight(const Text& label, float width) override;
  float LineWidth(const Text& label, const std::string& text) override;

 private:
  FontLibrary& fonts_;
};

}  // namespace tv
