// UI-kit operations not built yet. Each body does nothing and returns a neutral value so
// that callers link; the kit builder moves them into their own files here.
#include "engine/ui/font.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

tv::Element* TovalenRovuvuDE::CreateUIObject(const std::string& name, tv::Element* parent) {
  // Not built yet: a new element with only a rectangle, under the parent
  return nullptr;
}
void TovalenRovuvuDE::StretchRect(tv::RectTransform* rt, tv::Vec2 anchorMin, tv::Vec2 anchorMax,
                                  tv::Vec2 offsetMin, tv::Vec2 offsetMax) {
  // Not built yet: set anchors and offsets of the rectangle
}
tv::Text* TovalenRovuvuDE::CreateText(const std::string& name, tv::Element* parent, std::shared_ptr<tv::Font> font,
                                      int fontSize, tv::TextAnchor align, tv::Color color) {
  // Not built yet: a wrapping rich-text label
  return nullptr;
}
tv::Button* TovalenRovuvuDE::CreateButton(const std::string& name, tv::Element* parent,
                                          std::shared_ptr<tv::Font> font, const std::string& label,
                                          tv::Color bgColor) {
  // Not built yet: an image and a button with a stretched white label
  return nullptr;
}
std::shared_ptr<tv::Font> TovalenRovuvuDE::CreateBestChineseFont() {
  // Not built yet: an OS font from the CJK family list, else the built-in "Arial.ttf"
  return nullptr;
}
void TovalenRovuvuDE::ConfigureNoBounceScrollRects(tv::Element* root) {
  // Not built yet: unrestricted movement and no elasticity on every scroll view below root
}
void TovalenRovuvuDE::AddSafeAreaFitter(tv::Element* root) {
  // Not built yet: ensure one enabled safe-area fitter on root
}

}  // namespace tovalen
