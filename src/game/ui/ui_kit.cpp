// The UI construction kit: the few panels and buttons built in code (privacy panel,
// gallery, their menu buttons) are made of these plain elements of the UI layer.
#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"
#include "game/ui/safe_area_fitter.hpp"

namespace tovalen {

namespace {

void CollectScrollRects(tv::Element& e, std::vector<tv::ScrollRect*>& out) {
  for (const auto& c : e.components()) {
    if (auto* s = dynamic_cast<tv::ScrollRect*>(c.get())) out.push_back(s);
  }
  for (tv::Element* child : e.children()) CollectScrollRects(*child, out);
}

}  // namespace

tv::Element* TovalenRovuvuDE::CreateUIObject(const std::string& name, tv::Element* parent) {
  // Layout values are read relative to the parent as they are; a new rectangle keeps
  // the engine's defaults until the caller places it. Without a parent the element is
  // a root of the story's own scene rather than a template.
  return engine().CreateElement(name, parent, parent ? nullptr : element()->scene());
}

void TovalenRovuvuDE::StretchRect(tv::RectTransform* rt, tv::Vec2 anchorMin, tv::Vec2 anchorMax,
                                  tv::Vec2 offsetMin, tv::Vec2 offsetMax) {
  if (!rt) return;
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->offsetMin = offsetMin;
  rt->offsetMax = offsetMax;
}

tv::Text* TovalenRovuvuDE::CreateText(const std::string& name, tv::Element* parent, std::shared_ptr<tv::Font> font,
                                      int fontSize, tv::TextAnchor align, tv::Color color) {
  tv::Element* el = CreateUIObject(name, parent);
  auto* label = el->AddComponent<tv::Text>();
  label->font = std::move(font);
  label->fontSize = fontSize;
  label->alignment = align;
  label->color = color;
  label->supportRichText = true;
  label->horizontalOverflow = tv::HorizontalWrapMode::Wrap;
  label->verticalOverflow = tv::VerticalWrapMode::Overflow;
  return label;
}

tv::Button* TovalenRovuvuDE::CreateButton(const std::string& name, tv::Element* parent,
                                          std::shared_ptr<tv::Font> font, const std::string& label,
                                          tv::Color bgColor) {
  tv::Element* el = CreateUIObject(name, parent);
  auto* image = el->AddComponent<tv::Image>();
  image->color = bgColor;
  auto* button = el->AddComponent<tv::Button>();
  tv::Text* text = CreateText(name + "_Text", el, std::move(font), 24, tv::TextAnchor::MiddleCenter,
                              tv::Color::White());
  text->text = label;
  StretchRect(&text->element()->rect, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  return button;
}

// Clamped rather than free: content dragged past its edges would be lost from view
void TovalenRovuvuDE::ConfigureNoBounceScrollRects(tv::Element* root) {
  if (!root) return;
  std::vector<tv::ScrollRect*> scrolls;
  CollectScrollRects(*root, scrolls);
  for (tv::ScrollRect* s : scrolls) {
    s->movementType = tv::ScrollRect::MovementType::Clamped;
    s->elasticity = 0;
  }
}

void TovalenRovuvuDE::AddSafeAreaFitter(tv::Element* root) {
  if (!root) return;
  auto* fitter = root->GetComponent<TovalenSafeAreaFitter>();
  if (!fitter) fitter = root->AddComponent<TovalenSafeAreaFitter>();
  fitter->SetEnabled(true);
}

}  // namespace tovalen
