// A small UI scene for drawing tests and the window check: wrapped mixed Chinese/Latin
// text, a picture with preserved aspect, a half-filled bar and a masked scroll view.
//
//   tv::testing::UiTestScene scene = tv::testing::BuildUiTestScene(engine);
//   engine.Step(tv::config::FrameStep);
//   // at 1920 x 1080 one canvas unit is one pixel; Top(y) turns bottom-left y into image rows
//
// Every rectangle is placed in canvas units from the canvas's bottom-left corner. The
// named constants are the geometry the pixel tests check.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/sprite.hpp"
#include "engine/assets/texture.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace tv::testing {

// Both anchors sit on the parent's bottom-left corner, so the offsets are plain distances from it
// and the parent's size has no effect. For a nested element x and y count from its parent: Body at
// 20, 20 inside BodyBox at 120, 500 starts at canvas 140, 520.
inline Element* Place(Element* e, float x, float y, float w, float h) {
  e->rect.anchorMin = {0, 0};
  e->rect.anchorMax = {0, 0};
  e->rect.pivot = {0.5f, 0.5f};
  e->rect.offsetMin = {x, y};
  e->rect.offsetMax = {x + w, y + h};
  return e;
}

// Anchors on opposite corners with zero offsets make the rect equal to the parent's, whatever its
// size. The pivot is left as it was.
inline Element* Stretch(Element* e) {
  e->rect.anchorMin = {0, 0};
  e->rect.anchorMax = {1, 1};
  e->rect.offsetMin = {0, 0};
  e->rect.offsetMax = {0, 0};
  return e;
}

// Sets only the colour; callers add a sprite, fill or mask through the returned pointer or the
// element.
inline Image* AddImage(Element* e, Color c) {
  auto* img = e->AddComponent<Image>();
  img->color = c;
  return img;
}

// Handles to the elements that tests inspect or change, plus the geometry used to build them. The
// pointers are raw and the struct frees nothing, so they must not be used once the engine's
// elements are gone.
struct UiTestScene {
  Element* canvas = nullptr;
  Text* wrapped = nullptr;
  Image* picture = nullptr;
  Image* barFill = nullptr;
  Element* scrollContent = nullptr;
  Text* rightAligned = nullptr;
  Element* hidden = nullptr;

  // Geometry (canvas units, bottom-left origin)
  static constexpr float BarX = 1000, BarY = 150, BarW = 600, BarH = 40;
  // The 2:1 picture fits the 400-unit square as 400 x 200, so 200 units of the height still show
  // the frame's grey.
  static constexpr float PictureX = 1200, PictureY = 500, PictureSize = 400;  // square rect, 2:1 picture
  // Covers x 160 to 660 and y 120 to 420 on the canvas.
  static constexpr float ViewX = 160, ViewY = 120, ViewW = 500, ViewH = 300;   // scroll viewport
  static constexpr float RowH = 100;                                            // content rows
  // Four rows are 400 high in a 300-high viewport, so the scroll range is 0 to 100 and 60 lies
  // inside it.
  static constexpr float ScrollBy = 60;                                         // content moved up
  // The right edge is 1000 + 600 = 1600, the same as the bar's, so right-aligned text ends above
  // the bar's end.
  static constexpr float LabelX = 1000, LabelY = 260, LabelW = 600, LabelH = 60;
  static constexpr Color Background{0.10f, 0.11f, 0.14f, 1};
  static constexpr Color BarBack{0.25f, 0.25f, 0.30f, 1};
  static constexpr Color BarColor{0.20f, 0.80f, 0.35f, 1};
  static constexpr Color PictureLeft{0.90f, 0.30f, 0.20f, 1};
  static constexpr Color PictureRight{0.20f, 0.40f, 0.90f, 1};
  static constexpr Color RowColors[4] = {
      {0.85f, 0.55f, 0.15f, 1}, {0.15f, 0.65f, 0.75f, 1}, {0.75f, 0.25f, 0.55f, 1}, {0.55f, 0.75f, 0.20f, 1}};
};

// A 2:1 picture: left half PictureLeft, right half PictureRight, white 4-pixel frame
inline std::shared_ptr<Sprite> TwoToOnePicture() {
  auto tex = Texture::Solid(200, 100, UiTestScene::PictureLeft);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Columns 0-3 and 196-199 and rows 0-3 and 96-99 are white. The pattern is the same upside
      // down, so it can show a left-right swap but not a vertical flip.
      bool frame = x < 4 || y < 4 || x >= 196 || y >= 96;
      tex->SetPixel(x, y, frame ? Color::White() : (x < 100 ? UiTestScene::PictureLeft : UiTestScene::PictureRight));
    }
  }
  return Sprite::Whole(tex);
}

// The font found depends on the machine, so glyph shapes and line breaks can differ between
// systems. If none of the names resolves, the built-in font is used.
inline std::shared_ptr<Font> GameLikeFont() {
  auto font = Font::CreateDynamicFontFromOSFont(
      {"Microsoft YaHei", "PingFang SC", "Noto Sans CJK SC", "WenQuanYi Micro Hei", "Arial"}, 24);
  return font->resolved ? font : Font::GetBuiltin("Arial.ttf");
}

inline Text* AddLabel(Element* e, const std::string& text, int size, TextAnchor align, Color color,
                      std::shared_ptr<Font> font) {
  auto* label = e->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = align;
  label->color = color;
  label->font = std::move(font);
  return label;
}

// Builds the whole scene under one canvas and returns its handles. Backgrounds are created before
// the elements that lie on them, and that order should be kept when adding more.
inline UiTestScene BuildUiTestScene(Engine& engine) {
  using S = UiTestScene;
  UiTestScene s;
  Scene* scene = engine.CreateScene("UiTest");
  auto* camera = engine.CreateElement("Main Camera", nullptr, scene)->AddComponent<Camera>();
  camera->isMainCamera = true;
  camera->backgroundColor = S::Background;

  s.canvas = engine.CreateElement("Canvas", nullptr, scene);
  s.canvas->AddComponent<Canvas>();
  std::shared_ptr<Font> font = GameLikeFont();

  // Title and wrapped body text
  Element* title = Place(engine.CreateElement("Title", s.canvas), 120, 930, 1680, 90);
  AddLabel(title, "<b>Tovalen</b> 绘制测试 · <color=#FFCC33>Drawing test</color>", 56, TextAnchor::MiddleCenter,
           Color::White(), font);
  Element* bodyBox = Place(engine.CreateElement("BodyBox", s.canvas), 120, 500, 900, 400);
  AddImage(bodyBox, {0, 0, 0, 0.45f});
  Element* body = Place(engine.CreateElement("Body", bodyBox), 20, 20, 860, 360);
  s.wrapped = AddLabel(body,
                       "今天的天气很好，我们一起去公园散步吧。Latin words such as <i>visual novel</i> stay whole, "
                       "而中文可以在任意两个字之间换行；标点“，。！？”不会出现在行首。"
                       "<size=44>大字</size>与<color=#66CCFF>彩色</color>混排 mixed <b>bold</b> text.",
                       34, TextAnchor::UpperLeft, {0.95f, 0.95f, 0.92f, 1}, font);
  s.wrapped->lineSpacing = 1.1f;

  // Picture with preserved aspect in a square frame
  Element* frame = Place(engine.CreateElement("PictureFrame", s.canvas), S::PictureX, S::PictureY, S::PictureSize,
                         S::PictureSize);
  AddImage(frame, {0.3f, 0.3f, 0.3f, 1});
  Element* pic = Stretch(engine.CreateElement("Picture", frame));
  // White leaves the sprite's own colours untinted, so they can be compared with PictureLeft and
  // PictureRight.
  s.picture = AddImage(pic, Color::White());
  s.picture->sprite = TwoToOnePicture();
  s.picture->preserveAspect = true;

  // Half-filled bar
  Element* bar = Place(engine.CreateElement("Bar", s.canvas), S::BarX, S::BarY, S::BarW, S::BarH);
  AddImage(bar, S::BarBack);
  Element* fill = Stretch(engine.CreateElement("BarFill", bar));
  s.barFill = AddImage(fill, S::BarColor);
  s.barFill->type = Image::ImageType::Filled;
  s.barFill->fillMethod = Image::FillMethod::Horizontal;
  // Half of BarW is 300 units in BarColor; the other 300 show BarBack from the parent.
  s.barFill->fillAmount = 0.5f;
  Element* barLabel = Place(engine.CreateElement("BarLabel", s.canvas), S::LabelX, S::LabelY, S::LabelW, S::LabelH);
  s.rightAligned = AddLabel(barLabel, "进度 50%", 40, TextAnchor::MiddleRight, Color::White(), font);

  // Masked scroll view: four rows, content scrolled up so the first row is cut at the top
  Element* scrollEl = Place(engine.CreateElement("Scroll", s.canvas), S::ViewX, S::ViewY, S::ViewW, S::ViewH);
  Element* viewport = Stretch(engine.CreateElement("Viewport", scrollEl));
  AddImage(viewport, Color::White());
  // The viewport's white image serves the mask and is not itself drawn.
  viewport->AddComponent<Mask>()->showMaskGraphic = false;
  s.scrollContent = engine.CreateElement("Content", viewport);
  s.scrollContent->rect.anchorMin = {0, 1};
  s.scrollContent->rect.anchorMax = {1, 1};
  s.scrollContent->rect.pivot = {0.5f, 1};
  // Measured from the viewport's top edge, the content runs from 60 above to -400 + 60 = -340,
  // which keeps its height at 400. Row 0 then shows only its lower 40 units and row 3 only its
  // upper 60.
  s.scrollContent->rect.offsetMin = {0, -4 * S::RowH + S::ScrollBy};
  s.scrollContent->rect.offsetMax = {0, S::ScrollBy};
  for (int i = 0; i < 4; ++i) {
    Element* row = engine.CreateElement("Row" + std::to_string(i), s.scrollContent);
    row->rect.anchorMin = {0, 1};
    row->rect.anchorMax = {1, 1};
    // Rows hang down from the content's top edge: row 2 spans -300 to -200.
    row->rect.offsetMin = {0, -(i + 1) * S::RowH};
    row->rect.offsetMax = {0, -i * S::RowH};
    AddImage(row, S::RowColors[i]);
    Element* rowText = Stretch(engine.CreateElement("RowText", row));
    AddLabel(rowText, "第 " + std::to_string(i + 1) + " 行 Row " + std::to_string(i + 1), 36,
             TextAnchor::MiddleCenter, Color::Black(), font);
  }
  auto* scroll = scrollEl->AddComponent<ScrollRect>();
  scroll->viewport = viewport;
  scroll->content = s.scrollContent;
  scroll->horizontal = false;
  // The starting offset of 60 is within the 0 to 100 range, so clamping has no cause to move it.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  // Without inertia the content does not drift on between frames, which keeps row positions
  // predictable.
  scroll->inertia = false;

  // Inactive element that would cover everything if drawn
  s.hidden = Stretch(engine.CreateElement("Hidden", s.canvas));
  // Magenta is used nowhere else in the scene, so a single such pixel shows that an inactive
  // element was drawn.
  AddImage(s.hidden, {1, 0, 1, 1});
  s.hidden->SetActive(false);
  return s;
}

}  // namespace tv::testing
