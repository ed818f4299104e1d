// A busy game-like screen for drawing measurements at 1920 x 1080: a full-screen
// background picture, three portraits with alpha, the dialogue box with a speaker name
// and a long wrapped Chinese/Latin line, a bar of eight buttons, three choices and a
// history overlay whose masked scroll view holds sixteen entries.
//
//   BusyScene scene = BuildBusyScene(engine);
//   scene.body->text = ...;   // what a typewriter step changes
#pragma once

#include <SDL2/SDL.h>

#include <cmath>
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

namespace bench {

// The line mixes Chinese, Latin words and an <i> tag, so its layout covers wrapping and markup
// together. draw_bench also cuts prefixes from this same string for its typewriter step.
inline const char* BusyLine =
    "雨后的街道还带着潮湿的气息，她把伞收起来，轻声说：“我们去那家咖啡馆坐一会儿吧？”"
    "Latin words like <i>espresso</i> stay whole, 而中文在任意两个字之间换行，标点不会出现在行首。";

// Non-owning pointers to objects created through the engine passed to BuildBusyScene, so they must
// not be used after that engine is gone.
struct BusyScene {
  tv::Element* canvas = nullptr;
  tv::Text* body = nullptr;
  tv::Image* background = nullptr;
};

// With all offsets zero the rectangle is purely a fraction of the parent: 0.03 to 0.97 of a
// 1920-wide parent is about 1805 wide. Returning the element lets calls nest inside Label and
// Button.
inline tv::Element* Anchor(tv::Element* e, tv::Vec2 min, tv::Vec2 max) {
  e->rect.anchorMin = min;
  e->rect.anchorMax = max;
  e->rect.offsetMin = {0, 0};
  e->rect.offsetMax = {0, 0};
  return e;
}

// Writes every pixel of a new texture straight into its RGBA32 surface (generated art
// should not dominate start-up measurements)
template <class PixelFn>
std::shared_ptr<tv::Sprite> Generated(int w, int h, PixelFn pixel) {
  auto tex = tv::Texture::Solid(w, h, tv::Color::Clear());
  SDL_Surface* s = tex->surface();
  // Clamps before rounding to nearest, so a pixel function may overshoot 0 to 1 without wrapping:
  // 0.5 gives 128 and 1.17 gives 255.
  auto byte = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
  for (int y = 0; y < h; ++y) {
    // Rows are found through the pitch, in bytes, because a surface row may be longer than w * 4.
    Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      tv::Color c = pixel(x, y);
      row[x * 4 + 0] = byte(c.r);
      row[x * 4 + 1] = byte(c.g);
      row[x * 4 + 2] = byte(c.b);
      row[x * 4 + 3] = byte(c.a);
    }
  }
  // The pixels were written past the texture's own interface, so it has to be told once they are
  // complete.
  tex->MarkChanged();
  return tv::Sprite::Whole(tex);
}

inline std::shared_ptr<tv::Sprite> Gradient(int w, int h) {
  return Generated(w, h, [w, h](int x, int y) {
    float fx = float(x) / float(w), fy = float(y) / float(h);
    return tv::Color{0.2f + 0.5f * fx, 0.3f + 0.4f * fy, 0.6f - 0.3f * fx, 1};
  });
}

// An ellipse silhouette with soft alpha edges, as a portrait with transparency
inline std::shared_ptr<tv::Sprite> Portrait(int w, int h, tv::Color c) {
  return Generated(w, h, [w, h, c](int x, int y) {
    float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
    float d = std::sqrt(dx * dx + dy * dy);
    // The edge ramp meets the solid part without a step: d = 0.95 gives 0.05 * 20 = 1, d = 0.975
    // gives 0.5, and from d = 1 out to the corners alpha is 0.
    float a = d < 0.95f ? 1.0f : (d < 1 ? (1 - d) * 20 : 0);
    // Red grows towards the top, where dy is negative; 0.9 at dy = -0.5 becomes 1.035, which
    // Generated clamps.
    return tv::Color{c.r * (1 - 0.3f * dy), c.g, c.b, a};
  });
}

inline tv::Text* Label(tv::Element* e, const std::string& text, int size, tv::TextAnchor align,
                       std::shared_ptr<tv::Font> font, tv::Color color = tv::Color::White()) {
  auto* t = e->AddComponent<tv::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->font = std::move(font);
  t->color = color;
  return t;
}

// Only the look of a button: a tinted image with a label child filling it. No click handling is
// attached.
inline tv::Element* Button(tv::Engine& engine, tv::Element* parent, const std::string& name, const std::string& text,
                           tv::Vec2 min, tv::Vec2 max, std::shared_ptr<tv::Font> font) {
  tv::Element* b = Anchor(engine.CreateElement(name, parent), min, max);
  b->AddComponent<tv::Image>()->color = {0.12f, 0.14f, 0.20f, 0.85f};
  Label(Anchor(engine.CreateElement(name + "_Text", b), {0, 0}, {1, 1}), text, 26, tv::TextAnchor::MiddleCenter, font);
  return b;
}

// Builds the elements but neither steps nor draws; draw_bench steps the engine once before its
// first render.
inline BusyScene BuildBusyScene(tv::Engine& engine) {
  BusyScene s;
  tv::Scene* scene = engine.CreateScene("Busy");
  auto* camera = engine.CreateElement("Main Camera", nullptr, scene)->AddComponent<tv::Camera>();
  camera->isMainCamera = true;
  camera->backgroundColor = tv::Color::Black();
  s.canvas = engine.CreateElement("Canvas", nullptr, scene);
  s.canvas->AddComponent<tv::Canvas>();
  auto font = tv::Font::CreateDynamicFontFromOSFont({"Microsoft YaHei", "Noto Sans CJK SC", "Arial"}, 24);
  // If none of the named system fonts resolves, the builtin one is used. All labels share this one
  // font object.
  if (!font->resolved) font = tv::Font::GetBuiltin("Arial.ttf");

  tv::Element* bg = Anchor(engine.CreateElement("Background", s.canvas), {0, 0}, {1, 1});
  s.background = bg->AddComponent<tv::Image>();
  s.background->sprite = Gradient(1920, 1080);

  const tv::Color portraitColors[3] = {{0.9f, 0.6f, 0.6f, 1}, {0.6f, 0.8f, 0.9f, 1}, {0.7f, 0.9f, 0.6f, 1}};
  auto portrait = Portrait(700, 1000, portraitColors[0]);
  for (int i = 0; i < 3; ++i) {
    // Left edges fall at 0.05, 0.36 and 0.67; each portrait is 0.28 wide, leaving gaps of 0.03.
    float x0 = 0.05f + 0.31f * i;
    tv::Element* p = Anchor(engine.CreateElement("Portrait_" + std::to_string(i), s.canvas), {x0, 0.12f},
                            {x0 + 0.28f, 0.98f});
    auto* img = p->AddComponent<tv::Image>();
    img->sprite = i == 0 ? portrait : Portrait(700, 1000, portraitColors[i]);
    // The slot is about 538 x 929 at 1920 x 1080, narrower in shape than the 700 x 1000 picture,
    // which would be stretched without this.
    img->preserveAspect = true;
  }

  tv::Element* box = Anchor(engine.CreateElement("DialogueBox", s.canvas), {0.03f, 0.02f}, {0.97f, 0.32f});
  box->AddComponent<tv::Image>()->color = {0, 0, 0, 0.62f};
  tv::Element* name = Anchor(engine.CreateElement("NameBox", box), {0.02f, 0.78f}, {0.22f, 0.98f});
  name->AddComponent<tv::Image>()->color = {0.25f, 0.2f, 0.35f, 0.9f};
  Label(Anchor(engine.CreateElement("NameText", name), {0, 0}, {1, 1}), "林小雨", 32, tv::TextAnchor::MiddleCenter, font);
  // The one label handed back to the caller, since its text is what a typewriter step replaces.
  s.body = Label(Anchor(engine.CreateElement("BodyText", box), {0.03f, 0.06f}, {0.97f, 0.74f}), BusyLine, 34,
                 tv::TextAnchor::UpperLeft, font, {0.96f, 0.96f, 0.93f, 1});
  s.body->lineSpacing = 1.1f;

  const char* buttons[8] = {"存档", "读档", "历史", "自动", "快进", "设置", "图鉴", "菜单"};
  for (int i = 0; i < 8; ++i) {
    float x0 = 0.38f + 0.075f * i;
    Button(engine, s.canvas, std::string("Button_") + std::to_string(i), buttons[i], {x0, 0.93f}, {x0 + 0.07f, 0.985f},
           font);
  }
  const char* choices[3] = {"跟她一起去咖啡馆", "说自己还有事，先回家", "沉默着看向窗外的雨"};
  for (int i = 0; i < 3; ++i) {
    // Counts downwards: 0.62, 0.53, 0.44, each 0.075 high with a gap of 0.015.
    float y0 = 0.62f - 0.09f * i;
    Button(engine, s.canvas, std::string("Choice_") + std::to_string(i), choices[i], {0.3f, y0}, {0.7f, y0 + 0.075f},
           font);
  }

  // History overlay on the right: a masked scroll view of sixteen entries, scrolled a little
  tv::Element* panel = Anchor(engine.CreateElement("HistoryPanel", s.canvas), {0.72f, 0.36f}, {0.99f, 0.9f});
  panel->AddComponent<tv::Image>()->color = {0.05f, 0.05f, 0.08f, 0.8f};
  tv::Element* viewport = Anchor(engine.CreateElement("Viewport", panel), {0.03f, 0.03f}, {0.97f, 0.97f});
  viewport->AddComponent<tv::Image>();
  // The viewport's image serves the mask and is not meant to show itself.
  viewport->AddComponent<tv::Mask>()->showMaskGraphic = false;
  tv::Element* content = engine.CreateElement("Content", viewport);
  content->rect.anchorMin = {0, 1};
  content->rect.anchorMax = {1, 1};
  content->rect.pivot = {0.5f, 1};
  // From -1080 to 40 is 1120 high, exactly sixteen entries of 70, moved up by 40 so the first
  // entry is partly cut off. The 16 and 70 must match the loop below.
  content->rect.offsetMin = {0, -16 * 70 + 40};
  content->rect.offsetMax = {0, 40};
  for (int i = 0; i < 16; ++i) {
    tv::Element* entry = engine.CreateElement("Entry" + std::to_string(i), content);
    entry->rect.anchorMin = {0, 1};
    entry->rect.anchorMax = {1, 1};
    // Entries stack down from the content's top edge: entry 0 spans 0 to -70, entry 15 spans -1050
    // to -1120.
    entry->rect.offsetMin = {0, -(i + 1) * 70.0f};
    entry->rect.offsetMax = {0, -i * 70.0f};
    Label(entry, "【林小雨】第" + std::to_string(i + 1) + "句：雨停了，我们走吧。", 24, tv::TextAnchor::MiddleLeft,
          font, {0.9f, 0.9f, 0.85f, 1});
  }
  auto* scroll = panel->AddComponent<tv::ScrollRect>();
  scroll->viewport = viewport;
  scroll->content = content;
  scroll->horizontal = false;
  // The starting shift of 40 lies within the scroll range, as the content is far taller than the
  // viewport (about 548 on a 1080-high canvas), so clamping has no cause to move it.
  scroll->movementType = tv::ScrollRect::MovementType::Clamped;
  return s;
}

}  // namespace bench
