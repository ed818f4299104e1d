// The gallery's panel and its main-menu button: taken from the scene when it has them,
// built in code with the UI kit otherwise.
#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen {

namespace {

constexpr tv::Vec2 Zero{0, 0};
using S = TovalenRovuvuDE;

}  // namespace

void TovalenRovuvuDE::EnsureGalleryUI() {
  if (!enableCgGallery) return;
  if (!canvas) canvas = engine().FindActiveComponent<tv::Canvas>();
  if (!canvas) return;

  EnsureGalleryMenuButton();

  FindUIReference(UiRow(&S::galleryRoot));
  if (galleryRoot) {
    FindUIReference(UiRow(&S::galleryDisplayImage));
    FindUIReference(UiRow(&S::galleryTitleText));
    FindUIReference(UiRow(&S::galleryPageText));
    FindUIReference(UiRow(&S::galleryPrevButton));
    FindUIReference(UiRow(&S::galleryNextButton));
    FindUIReference(UiRow(&S::galleryCloseButton));
  } else {
    // One font for every label; later siblings draw over earlier ones
    std::shared_ptr<tv::Font> font = CreateBestChineseFont();

    galleryRoot = CreateUIObject(UiElementName(&S::galleryRoot), canvas->element());
    StretchRect(&galleryRoot->rect, {0, 0}, {1, 1}, Zero, Zero);
    galleryRoot->AddComponent<tv::Image>()->color = {0, 0, 0, 0.82f};

    tv::Element* panel = CreateUIObject("CGGalleryPanel", galleryRoot);
    StretchRect(&panel->rect, {0.08f, 0.06f}, {0.92f, 0.94f}, Zero, Zero);
    panel->AddComponent<tv::Image>()->color = {0.08f, 0.09f, 0.12f, 0.96f};

    galleryTitleText = CreateText(UiElementName(&S::galleryTitleText), panel, font, 30, tv::TextAnchor::MiddleLeft,
                                  tv::Color::White());
    StretchRect(&galleryTitleText->element()->rect, {0.04f, 0.91f}, {0.72f, 0.98f}, Zero, Zero);
    // A long title is cut rather than spilling over the picture
    galleryTitleText->horizontalOverflow = tv::HorizontalWrapMode::Wrap;
    galleryTitleText->verticalOverflow = tv::VerticalWrapMode::Truncate;

    galleryPageText = CreateText(UiElementName(&S::galleryPageText), panel, font, 24, tv::TextAnchor::MiddleRight,
                                 tv::Color{1, 1, 1, 0.85f});
    StretchRect(&galleryPageText->element()->rect, {0.72f, 0.91f}, {0.86f, 0.98f}, Zero, Zero);

    galleryCloseButton =
        CreateButton(UiElementName(&S::galleryCloseButton), panel, font, "返回", {0.34f, 0.36f, 0.42f, 1});
    StretchRect(&galleryCloseButton->element()->rect, {0.87f, 0.915f}, {0.97f, 0.975f}, Zero, Zero);

    tv::Element* imageElement = CreateUIObject(UiElementName(&S::galleryDisplayImage), panel);
    StretchRect(&imageElement->rect, {0.05f, 0.14f}, {0.95f, 0.88f}, Zero, Zero);
    galleryDisplayImage = imageElement->AddComponent<tv::Image>();
    galleryDisplayImage->color = tv::Color::White();
    galleryDisplayImage->preserveAspect = true;

    galleryPrevButton =
        CreateButton(UiElementName(&S::galleryPrevButton), panel, font, "上一张", {0.28f, 0.33f, 0.44f, 1});
    StretchRect(&galleryPrevButton->element()->rect, {0.2f, 0.035f}, {0.34f, 0.095f}, Zero, Zero);

    galleryNextButton =
        CreateButton(UiElementName(&S::galleryNextButton), panel, font, "下一张", {0.28f, 0.33f, 0.44f, 1});
    StretchRect(&galleryNextButton->element()->rect, {0.66f, 0.035f}, {0.8f, 0.095f}, Zero, Zero);

    tv::Text* hint = CreateText("CGGalleryHintText", panel, font, 20, tv::TextAnchor::MiddleCenter,
                                tv::Color{1, 1, 1, 0.7f});
    StretchRect(&hint->element()->rect, {0.36f, 0.032f}, {0.64f, 0.098f}, Zero, Zero);
    hint->text = "主菜单 → CG鉴赏，可浏览本作全部插入 CG";
    if (!showGalleryHint) hint->element()->SetActive(false);

    galleryRoot->SetActive(false);
  }

  BindButton(galleryPrevButton, &TovalenRovuvuDE::PrevCg);
  BindButton(galleryNextButton, &TovalenRovuvuDE::NextCg);
  BindButton(galleryCloseButton, &TovalenRovuvuDE::CloseCgGallery);
}

// Made once: the lookup finds the button on every later call (the main menu runs this at
// each display so that the gallery is reachable before it was ever opened)
void TovalenRovuvuDE::EnsureGalleryMenuButton() {
  if (!enableCgGallery || !menuRoot) return;
  if (FindComponentByName<tv::Button>("Button_CG_Menu")) return;

  tv::Button* loadButton = FindComponentByName<tv::Button>("Button_Load_Menu");
  if (loadButton && loadButton->element()->parent()) {
    tv::Element* original = loadButton->element();
    tv::Element* copy = engine().Duplicate(*original);
    copy->SetName("Button_CG_Menu");
    // Right below the load button in a layout that stacks the menu buttons
    copy->SetSiblingIndex(original->GetSiblingIndex() + 1);
    if (auto* label = copy->GetComponentInChildren<tv::Text>(true)) label->text = "CG鉴赏";
    if (auto* button = copy->GetComponent<tv::Button>()) {
      // The copy also carries the load button's listeners from the scene description,
      // which BindButton leaves alone; without this a click would open the load panel too
      button->onClick = tv::ButtonClickedEvent{};
      BindButton(button, &TovalenRovuvuDE::OpenCgGallery);
    }
    return;
  }

  tv::Button* button = CreateButton("Button_CG_Menu", menuRoot, CreateBestChineseFont(), "CG鉴赏",
                                    {0.27f, 0.42f, 0.63f, 1});
  StretchRect(&button->element()->rect, {0.37f, 0.24f}, {0.63f, 0.31f}, Zero, Zero);
  BindButton(button, &TovalenRovuvuDE::OpenCgGallery);
}

}  // namespace tovalen
