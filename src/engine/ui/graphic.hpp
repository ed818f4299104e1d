// Base of the drawable UI components (Image, Text): a colour and whether ray casts see it.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   if (auto* g = el->GetComponent<tv::Graphic>(); g && g->raycastTarget) ++targets;
//
// A graphic covers its element's rectangle for ray casts.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace tv {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

}  // namespace tv
