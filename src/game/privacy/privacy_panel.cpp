// The privacy panel: taken from the scene and completed when it has one, built with the
// UI kit otherwise (a dimmed full-screen root, a panel with a title, a scrolling text on
// a fixed 2600-unit strip and two buttons); its button labels; and the main-menu button
// that reopens it.
#include <memory>

#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen {

namespace {

constexpr tv::Vec2 Zero{0, 0};
// Height of the text's strip in canvas units; never resized to the text, which may run
// past it (the label overflows and the scroll movement is unrestricted)
constexpr float ContentStripHeight = 2600;

tv::Image* AddImage(tv::Element* e, tv::Color color) {
  auto* image = e->AddComponent<tv::Image>();
  image->color = color;
  return image;
}

}  // namespace

void TovalenRovuvuDE::EnsurePrivacyUI() {
  if (!canvas) canvas = engine().FindActiveComponent<tv::Canvas>();
  if (!canvas) return;

  using S = TovalenRovuvuDE;
  FindUIReference(UiRow(&S::privacyRoot));
  if (privacyRoot) {
    // From the scene, or built by an earlier call: complete and rewire only. The lookups
    // search the whole canvas, not only the panel.
    FindUIReference(UiRow(&S::privacyContentText));
    FindUIReference(UiRow(&S::privacyAgreeButton));
    FindUIReference(UiRow(&S::privacyRejectButton));
    ConfigureNoBounceScrollRects(privacyRoot);
    BindButton(privacyAgreeButton, &TovalenRovuvuDE::AcceptPrivacyPolicy);
    BindButton(privacyRejectButton, &TovalenRovuvuDE::RejectPrivacyPolicy);
    return;
  }

  std::shared_ptr<tv::Font> font = CreateBestChineseFont();

  // Last child of the canvas: drawn above the screens the scene already holds
  tv::Element* root = CreateUIObject(UiElementName(&S::privacyRoot), canvas->element());
  StretchRect(&root->rect, {0, 0}, {1, 1}, Zero, Zero);
  AddImage(root, {0, 0, 0, 0.86f});
  privacyRoot = root;

  tv::Element* panel = CreateUIObject("PrivacyPolicyPanel", root);
  StretchRect(&panel->rect, {0.12f, 0.08f}, {0.88f, 0.92f}, Zero, Zero);
  AddImage(panel, {0.08f, 0.09f, 0.12f, 0.98f});

  tv::Text* title = CreateText("PrivacyPolicyTitleText", panel, font, 32, tv::TextAnchor::MiddleLeft, {1, 1, 1, 1});
  StretchRect(&title->element()->rect, {0.04f, 0.91f}, {0.96f, 0.98f}, Zero, Zero);
  title->text = "隐私政策 / 第三方 SDK 情况说明";

  tv::Element* scrollElement = CreateUIObject("PrivacyPolicyScroll", panel);
  StretchRect(&scrollElement->rect, {0.04f, 0.16f}, {0.96f, 0.89f}, Zero, Zero);
  auto* scroll = scrollElement->AddComponent<tv::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = tv::ScrollRect::MovementType::Clamped;
  scroll->elasticity = 0;
  scroll->inertia = true;

  tv::Element* viewport = CreateUIObject("PrivacyPolicyViewport", scrollElement);
  StretchRect(&viewport->rect, {0, 0}, {1, 1}, Zero, Zero);
  AddImage(viewport, {0, 0, 0, 0.2f});
  viewport->AddComponent<tv::Mask>()->showMaskGraphic = false;

  // Full width, hanging from the viewport's top edge
  tv::Element* content = CreateUIObject("PrivacyPolicyContent", viewport);
  content->rect.anchorMin = {0, 1};
  content->rect.anchorMax = {1, 1};
  content->rect.pivot = {0.5f, 1};
  content->rect.SetSizeDelta({0, ContentStripHeight});
  content->rect.SetAnchoredPosition({0, 0});
  // As tall as the text, so the clamped scroll reaches its last line
  content->AddComponent<tv::ContentSizeFitter>();
  scroll->viewport = viewport;
  scroll->content = content;

  tv::Text* body = CreateText(UiElementName(&S::privacyContentText), content, font, 22, tv::TextAnchor::UpperLeft,
                              {0.95f, 0.95f, 0.92f, 1});
  StretchRect(&body->element()->rect, {0, 0}, {1, 1}, {24, 20}, {-24, -20});
  body->lineSpacing = 1.15f;
  privacyContentText = body;

  privacyAgreeButton =
      CreateButton(UiElementName(&S::privacyAgreeButton), panel, font, "同意并进入", {0.42f, 0.36f, 0.25f, 1});
  StretchRect(&privacyAgreeButton->element()->rect, {0.54f, 0.045f}, {0.76f, 0.115f}, Zero, Zero);

  privacyRejectButton =
      CreateButton(UiElementName(&S::privacyRejectButton), panel, font, "不同意并退出", {0.30f, 0.31f, 0.36f, 1});
  StretchRect(&privacyRejectButton->element()->rect, {0.24f, 0.045f}, {0.46f, 0.115f}, Zero, Zero);

  root->SetActive(false);
  BindButton(privacyAgreeButton, &TovalenRovuvuDE::AcceptPrivacyPolicy);
  BindButton(privacyRejectButton, &TovalenRovuvuDE::RejectPrivacyPolicy);
  ConfigureNoBounceScrollRects(root);
  AddSafeAreaFitter(root);
}

void TovalenRovuvuDE::SetPrivacyButtonText(tv::Button* button, const std::string& text) {
  if (!button || !button->element()) return;
  if (auto* label = button->element()->GetComponentInChildren<tv::Text>(true)) label->text = text;
}

// Built at most once a run: the lookup finds the built button at every later display
void TovalenRovuvuDE::EnsurePrivacyMenuButton() {
  if (!menuRoot) return;
  // One of that name found anywhere is used as it is: label, look and place untouched
  tv::Button* button = FindComponentByName<tv::Button>("Button_Privacy_Menu");
  if (!button) {
    button = CreateButton("Button_Privacy_Menu", menuRoot, CreateBestChineseFont(), "隐私政策/SDK说明",
                          {0.18f, 0.20f, 0.26f, 0.92f});
    if (auto* label = button->element()->GetComponentInChildren<tv::Text>(true)) label->fontSize = 18;
    // The menu's bottom-right corner
    StretchRect(&button->element()->rect, {0.78f, 0.035f}, {0.96f, 0.095f}, Zero, Zero);
  }
  // Replaces the listener an earlier display attached: exactly one stays
  BindButton(button, &TovalenRovuvuDE::OpenPrivacyPolicyPanel);
}

}  // namespace tovalen
