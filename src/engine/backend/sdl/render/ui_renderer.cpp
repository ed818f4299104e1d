/*
 * Turns the active canvases into a flat list of draw commands and draws that list with SDL.
 * Prepare walks the element trees into pending_ and reports whether the result differs from
 * drawn_, the list last put on screen; Render then draws pending_ and copies it to drawn_, so
 * Prepare has to come first in each frame. On SDL's software renderer, Render redraws only the
 * region where the two lists differ, while other renderers redraw everything and batch glyphs as
 * geometry. Commands point to cached texts and texture copies that they do not own, so a list is
 * meant to be drawn before the next Prepare.
 */
#include "engine/backend/sdl/render/ui_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "engine/backend/sdl/fonts/font_library.hpp"
#include "engine/backend/sdl/render/pixel_rects.hpp"
#include "engine/backend/sdl/window/video_thread.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace tv {
namespace {

// Texture copies and cached layouts of things not drawn lately are dropped this often
constexpr std::uint64_t SweepEveryFrames = 120;

// Opacity of the labels of a button that is not interactable
constexpr float DisabledLabelFade = 0.55f;

Uint8 Channel(float v) {
  // Written as a negation so that NaN also becomes 0. In between, values round to the nearest
  // step: 0.5 gives 127.5 and so 128.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameFRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Smallest whole-pixel rectangle holding r
SDL_Rect Enclosing(const SDL_FRect& r) {
  // Left and top round down, right and bottom up: x = 1.2 with w = 2.5 spans 1 to 4, a width of 3.
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// r with every edge rounded to the nearest pixel edge: neighbours that share an edge
// share it in pixels too (sizes rounded on their own, or truncated as the software
// renderer does, leave one-pixel gaps or overlaps between them)
SDL_FRect SnapToPixels(const SDL_FRect& r) {
  // A rectangle from 0.4 to 1.6 becomes 0 to 2 and its neighbour from 1.6 to 2.8 becomes 2 to 3,
  // so they still meet.
  float x0 = std::round(r.x), y0 = std::round(r.y);
  float x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The edges are worked out before out is written, so out may be a or b itself, as callers
// narrowing a command's bounds rely on. Without an overlap it returns false and leaves a width or
// height of 0 in out.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect* out) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  *out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  return out->w > 0 && out->h > 0;
}

// Top-level canvases of the loaded scenes in drawing order
void CollectCanvases(const Element& e, std::vector<const Canvas*>& out) {
  if (!e.activeSelf() || e.destroyed()) return;
  // The descent ends at the first canvas. Visit reaches nested canvases through their parents, so
  // collecting them here would draw them twice; below a disabled canvas nothing is drawn.
  if (const Canvas* canvas = e.GetComponent<Canvas>()) {
    if (canvas->enabled()) out.push_back(canvas);
    return;
  }
  for (const Element* child : e.children()) CollectCanvases(*child, out);
}

}  // namespace

// version holds the serial of a texture copy or text entry, so equal pointers alone do not make
// two commands equal. bounds is not compared.
bool UiRenderer::Command::operator==(const Command& o) const {
  return kind == o.kind && SameRect(clip, o.clip) && SameFRect(dest, o.dest) && SameRect(source, o.source) &&
         texture == o.texture && version == o.version && color == o.color && text == o.text &&
         quadCount == o.quadCount && groupAlpha == o.groupAlpha && opaque == o.opaque;
}

UiRenderer::UiRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer),
      fonts_(fonts),
      atlas_(renderer),
      textures_(renderer),
      texts_(fonts, atlas_),
      framebuffer_(renderer, blends_) {
  SDL_RendererInfo info{};
  // A renderer whose info cannot be read is handled like the software one: no geometry, and
  // partial redraws in Render.
  geometry_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string_view(info.name) != "software";
  retained_ = !geometry_;
}

// Engine rectangles have their origin at the bottom left, SDL's at the top left. On a screen 720
// high, y = 100 with height 50 becomes 720 - 150 = 570. It reads pending_.height, which Prepare
// therefore sets before the walk.
SDL_FRect UiRenderer::ToTopLeft(RectF r) const {
  return {r.x, static_cast<float>(pending_.height) - (r.y + r.height), r.width, r.height};
}

bool UiRenderer::Prepare(Engine& engine) {
  ++frame_;
  if (frame_ % SweepEveryFrames == 0) {
    // Commands in drawn_ may still point to entries freed here. That is harmless only because
    // Prepare and Damage compare those pointers and never follow them.
    textures_.Sweep(frame_);
    texts_.Prune(frame_);
  }
  pending_.width = engine.screen.width;
  pending_.height = engine.screen.height;
  pending_.clear = Color::Black();
  if (const Camera* camera = Camera::main(engine); camera && camera->clearFlags == Camera::ClearFlags::SolidColor) {
    pending_.clear = camera->backgroundColor;
    // Render clears with full alpha, so the camera's own alpha must not make two equal backgrounds
    // look different.
    pending_.clear.a = 1;
  }

  std::vector<const Canvas*> canvases;
  for (const auto& scene : engine.scenes()) {
    if (!scene->loaded) continue;
    for (const Element* root : scene->roots) CollectCanvases(*root, canvases);
  }
  // Stable, so canvases with the same sortingOrder keep the order of their scenes and trees.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

  // A glyph atlas start-over in the middle of the walk drops pages that earlier labels
  // of this frame point into; walk again so every label refers to the new pages
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::uint64_t generation = atlas_.generation();
    pending_.commands.clear();
    for (const Canvas* canvas : canvases) {
      Visit(*canvas->element(), canvas->CanvasRect(), canvas->scaleFactor(), SDL_Rect{0, 0, 0, 0}, false, 1);
    }
    // Two walks at most: if the atlas starts over during the second as well, Draw skips the labels
    // left on an older generation.
    if (atlas_.generation() == generation) break;
  }

  // Until Render has drawn once there is nothing to compare with, and the answer is true.
  bool same = rendered_ && pending_.width == drawn_.width && pending_.height == drawn_.height &&
              pending_.clear == drawn_.clear && pending_.commands == drawn_.commands;
  return !same;
}

// Adds an element's own graphic, then its children, then its scrollbar, so later ones lie on top.
// parentRect is in canvas units and scale turns it into screen pixels; alpha is the product of the
// enclosing groups' alphas. Each early return drops the whole subtree.
void UiRenderer::Visit(const Element& e, RectF parentRect, float scale, SDL_Rect clip, bool clipped, float alpha) {
  if (e.destroyed()) return;
  const CanvasGroup* group = e.GetComponent<CanvasGroup>();
  if (group && !group->enabled()) group = nullptr;
  if (!e.activeSelf() && !(group && group->drawWhileInactive)) return;
  if (group) alpha *= group->ClampedAlpha();
  if (!(alpha > 0)) return;
  const Canvas* canvas = e.GetComponent<Canvas>();
  // A canvas with no canvas above it fills the rectangle that Prepare passes in; a nested one is
  // laid out like an ordinary element.
  bool rootCanvas = canvas && (!e.parent() || !FindCanvas(*e.parent()));
  RectF rect = rootCanvas ? parentRect : ComputeRect(e.rect, parentRect);
  RectF screen{rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};

  // Labels inside a button that is not interactable fade with it
  struct FadeScope {
    float& fade;
    float before;
    // Runs on each way out of Visit, including the early returns for an empty clip, so the next
    // sibling starts with the fade its parent had.
    ~FadeScope() { fade = before; }
  } fadeScope{textFade_, textFade_};
  if (const Button* button = e.GetComponent<Button>(); button && button->enabled() && !button->interactable) {
    // Assigned and not multiplied, so a disabled button inside another still fades its labels to
    // 0.55, not to 0.3025.
    textFade_ = DisabledLabelFade;
  }

  const Mask* mask = e.GetComponent<Mask>();
  if (mask && !mask->enabled()) mask = nullptr;
  const RectMask2D* rectMask = e.GetComponent<RectMask2D>();
  if (rectMask && !rectMask->enabled()) rectMask = nullptr;

  // The element's own graphic is added before its mask narrows the clip, so a mask cuts its
  // children but not itself. With showMaskGraphic off it still clips.
  if (!mask || mask->showMaskGraphic) {
    if (const Image* image = e.GetComponent<Image>(); image && image->enabled()) {
      AddImage(*image, e, screen, clip, clipped, alpha);
    } else if (const Text* label = e.GetComponent<Text>(); label && label->enabled()) {
      AddText(*label, screen, scale, clip, clipped, alpha);
    }
  }

  const SDL_Rect parentClip = clip;
  const bool parentClipped = clipped;
  if (mask || rectMask) {
    SDL_FRect f = ToTopLeft(screen);
    // Edges round as in SnapToPixels, halves away from zero, so the clip ends on the same pixels
    // as an image that fills the same rectangle.
    int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
    int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
    SDL_Rect own{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_Rect inter;
    if (clipped) {
      // An empty clip must end the visit here: in a command a clip width of 0 means no clip, and
      // the children would show in full.
      if (!Intersect(clip, own, &inter)) return;
    } else {
      inter = own;
      if (inter.w <= 0 || inter.h <= 0) return;
    }
    clip = inter;
    clipped = true;
  }
  // Children get the unscaled rect; each visit applies scale itself, so passing screen would scale
  // them twice.
  for (const Element* child : e.children()) Visit(*child, rect, scale, clip, clipped, alpha);
  if (const ScrollRect* scroll = e.GetComponent<ScrollRect>(); scroll && scroll->enabled()) {
    // Uses the clip from before this element's own mask, since the thumb belongs to the scroll
    // view and not to its masked content.
    AddScrollbar(*scroll, scale, parentClip, parentClipped, alpha);
  }
}

void UiRenderer::AddScrollbar(const ScrollRect& scroll, float scale, const SDL_Rect& clip, bool clipped, float alpha) {
  float bottom = 0, size = 0;
  Color color = scroll.scrollbarColor;
  color.a *= alpha;
  if (!(color.a > 0) || !scroll.VerticalThumb(&bottom, &size)) return;
  const Element& view = scroll.viewport ? *scroll.viewport : *scroll.element();
  // The viewport can be a different element from the one being visited, so its being active has to
  // be checked separately.
  if (!view.activeInHierarchy()) return;
  // Thin, inset from the viewport's right edge, at least 3 pixels wide
  RectF r = ScreenRect(view);
  float inset = std::round(6 * scale);
  float width = std::max(3.0f, std::round(7 * scale));
  // bottom and size are fractions of this track. At scale 1 a view 300 high has a track of 288;
  // with bottom 0.5 and size 0.25 the thumb starts 150 above the view's lower edge and is 72 high.
  // A view of 12 or less leaves no track and gets no thumb.
  float track = r.height - 2 * inset;
  if (!(track > 0)) return;
  RectF thumb{r.x + r.width - inset - width, r.y + inset + track * bottom, width, track * size};
  Command cmd;
  cmd.kind = Kind::Fill;
  cmd.clip = clipped ? clip : SDL_Rect{0, 0, 0, 0};
  cmd.color = color;
  cmd.dest = SnapToPixels(ToTopLeft(thumb));
  cmd.opaque = color.a >= 1;
  cmd.bounds = Enclosing(cmd.dest);
  if (clipped && !Intersect(cmd.bounds, clip, &cmd.bounds)) return;
  pending_.commands.push_back(cmd);
}

void UiRenderer::AddImage(const Image& image, const Element& element, RectF screen, const SDL_Rect& clip,
                          bool clipped, float alpha) {
  // A button's own image shows its state (normal, hovered, pressed, not interactable)
  Color color = image.color;
  if (const Button* button = element.GetComponent<Button>(); button && button->enabled()) {
    color = button->Tinted(color);
  }
  color.a *= alpha;
  if (!(color.a > 0) || !(screen.width > 0) || !(screen.height > 0)) return;
  Command cmd;
  cmd.clip = clipped ? clip : SDL_Rect{0, 0, 0, 0};
  cmd.color = color;
  SDL_FRect dest = ToTopLeft(screen);
  // Source in top-left texture pixels, as floats until the very end
  float sx = 0, sy = 0, sw = 0, sh = 0;
  const Sprite* sprite = image.sprite.get();
  const bool pictured = sprite && sprite->texture;
  SDL_Texture* texture = nullptr;
  bool opaqueTexture = false;
  if (pictured) {
    float texH = static_cast<float>(sprite->texture->height());
    sx = sprite->rect.x;
    // Sprite rectangles are measured from the texture's bottom: in a texture 256 high, a yMax of
    // 64 gives a top edge at 192.
    sy = texH - sprite->rect.yMax();
    sw = sprite->rect.width;
    sh = sprite->rect.height;
    if (!(sw > 0) || !(sh > 0)) return;
    if (image.preserveAspect) {
      // Shrink to the picture's aspect, placed by the rectangle's pivot
      float spriteRatio = sw / sh;
      float rectRatio = dest.w / dest.h;
      Vec2 pivot = element.rect.pivot;
      // A 2:1 sprite in a 100 x 100 rectangle becomes 50 high, and a pivot of 0.5 moves it down by
      // 25. The pivot counts from the bottom, hence 1 - pivot.y: a pivot of 1 leaves the picture
      // at the top.
      if (spriteRatio > rectRatio) {
        float h = dest.w / spriteRatio;
        dest.y += (dest.h - h) * (1 - pivot.y);
        dest.h = h;
      } else {
        float w = dest.h * spriteRatio;
        dest.x += (dest.w - w) * pivot.x;
        dest.w = w;
      }
    }
  }
  if (image.type == Image::ImageType::Filled) {
    float f = image.ClampedFillAmount();
    if (!(f > 0)) return;
    if (image.fillMethod == Image::FillMethod::Horizontal) {
      // Source and destination are cut by the same share, so the picture is uncovered and not
      // squeezed. For a width of 200 at a fill of 0.25, origin 1 moves the left edge by 150 and
      // keeps the last 50 pixels.
      if (image.fillOrigin == 1) {
        dest.x += dest.w * (1 - f);
        sx += sw * (1 - f);
      }
      dest.w *= f;
      sw *= f;
    } else {
      if (image.fillOrigin == 0) {  // from the bottom: the top part is cut
        dest.y += dest.h * (1 - f);
        sy += sh * (1 - f);
      }
      dest.h *= f;
      sh *= f;
    }
  }
  cmd.dest = SnapToPixels(dest);
  // Snapping can round a thin rectangle away entirely; it is then left out.
  if (!(cmd.dest.w > 0) || !(cmd.dest.h > 0)) return;
  if (pictured) {
    cmd.kind = Kind::Picture;
    int x0 = static_cast<int>(std::lround(sx)), y0 = static_cast<int>(std::lround(sy));
    int x1 = static_cast<int>(std::lround(sx + sw)), y1 = static_cast<int>(std::lround(sy + sh));
    // At least one texel each way, so a source narrower than a pixel still has something to
    // sample.
    cmd.source = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    // The software renderer would stretch the picture on every draw: a steady picture
    // (not a fill that may be animating) is drawn from a copy made at its drawn size,
    // and then needs no copy at the picture's own size
    SDL_Rect whole{static_cast<int>(cmd.dest.x), static_cast<int>(cmd.dest.y), static_cast<int>(cmd.dest.w),
                   static_cast<int>(cmd.dest.h)};
    bool stretched = whole.w != cmd.source.w || whole.h != cmd.source.h;
    if (!geometry_ && stretched && image.type == Image::ImageType::Simple) {
      bool scaledOpaque = false;
      if (SDL_Texture* scaled = textures_.GetScaled(sprite->texture, cmd.source, whole.w, whole.h, frame_,
                                                    &scaledOpaque, &cmd.version)) {
        texture = scaled;
        cmd.source = {0, 0, whole.w, whole.h};
        cmd.dest = {float(whole.x), float(whole.y), float(whole.w), float(whole.h)};
        opaqueTexture = scaledOpaque;
      }
    }
    // The copy's serial tells a new copy from an old one at a recycled address
    if (!texture) texture = textures_.Get(sprite->texture, frame_, &opaqueTexture, &cmd.version);
    if (!texture) return;
    cmd.texture = texture;
  } else {
    cmd.kind = Kind::Fill;
  }
  // Only a command that hides everything beneath it counts as opaque, because Draw then turns
  // blending off.
  cmd.opaque = color.a >= 1 && (!texture || opaqueTexture);
  // bounds has to cover each pixel the command can change: Damage builds the region to redraw from
  // it, and Render skips commands whose bounds miss that region.
  cmd.bounds = Enclosing(cmd.dest);
  if (clipped && !Intersect(cmd.bounds, clip, &cmd.bounds)) return;
  pending_.commands.push_back(cmd);
}

void UiRenderer::AddText(const Text& label, RectF screen, float scale, const SDL_Rect& clip, bool clipped,
                         float alpha) {
  if (label.text.empty()) return;
  int w = static_cast<int>(std::lround(screen.width));
  int h = static_cast<int>(std::lround(screen.height));
  SDL_FRect tl = ToTopLeft(screen);
  // A whole-pixel origin keeps the glyphs, placed in whole pixels relative to it, on the pixel
  // grid.
  SDL_Point origin{static_cast<int>(std::round(tl.x)), static_cast<int>(std::round(tl.y))};
  // Where the label can show, relative to its rectangle: its clip (a scroll view's
  // viewport) or the screen; lines outside it are not rasterised until they come in
  SDL_Rect visible{0, 0, pending_.width, pending_.height};
  if (clipped && !Intersect(visible, clip, &visible)) visible = {0, 0, 0, 0};
  visible.x -= origin.x;
  visible.y -= origin.y;
  const TextCache::Entry& entry = texts_.Get(label, w, h, scale, visible, frame_);
  int quadCount = static_cast<int>(entry.quads.size());
  if (label.visibleCharacters >= 0) {
    // A binary search, which needs the quads in ascending order of offset. With offsets 0, 1, 3,
    // 6, 7 and visibleCharacters at 5, the first three are drawn. A negative visibleCharacters
    // shows them all.
    auto hidden = std::partition_point(entry.quads.begin(), entry.quads.end(),
                                       [&](const GlyphQuad& q) { return q.offset < label.visibleCharacters; });
    quadCount = static_cast<int>(hidden - entry.quads.begin());
  }
  if (quadCount == 0) return;
  Command cmd;
  cmd.kind = Kind::Text;
  cmd.clip = clipped ? clip : SDL_Rect{0, 0, 0, 0};
  // Only the origin matters for text; the quads bring their own sizes.
  cmd.dest = {static_cast<float>(origin.x), static_cast<float>(origin.y), 0, 0};
  cmd.color = label.color;
  cmd.color.a *= textFade_ * alpha;
  // Kept apart from the label's colour for glyphs that bring a colour of their own, whose alpha
  // DrawText multiplies by it.
  cmd.groupAlpha = alpha;
  cmd.text = &entry;
  cmd.quadCount = quadCount;
  cmd.version = entry.serial;
  cmd.bounds = {entry.bounds.x + static_cast<int>(cmd.dest.x), entry.bounds.y + static_cast<int>(cmd.dest.y),
                entry.bounds.w, entry.bounds.h};
  if (clipped && !Intersect(cmd.bounds, clip, &cmd.bounds)) return;
  pending_.commands.push_back(cmd);
}

// Draws the first quadCount quads, with one copy per glyph on the software renderer, and elsewhere
// with one geometry call for each run of glyphs on the same page.
void UiRenderer::DrawText(const Command& cmd) {
  int ox = static_cast<int>(cmd.dest.x), oy = static_cast<int>(cmd.dest.y);
  SDL_Color label{Channel(cmd.color.r), Channel(cmd.color.g), Channel(cmd.color.b), Channel(cmd.color.a)};
  auto colorOf = [&](const GlyphQuad& q) {
    // A negative red marks a glyph without a colour of its own.
    if (q.color.r < 0) return label;
    return SDL_Color{Channel(q.color.r), Channel(q.color.g), Channel(q.color.b), Channel(q.color.a * cmd.groupAlpha)};
  };
  const auto quads = std::span(cmd.text->quads).first(static_cast<std::size_t>(cmd.quadCount));
  if (!geometry_) {
    for (const GlyphQuad& q : quads) {
      SDL_Color c = colorOf(q);
      // Modulation belongs to the page, which glyphs of other colours share, so it is set again
      // for each one.
      SDL_SetTextureColorMod(q.page, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(q.page, c.a);
      SDL_Rect dest{q.dest.x + ox, q.dest.y + oy, q.dest.w, q.dest.h};
      SDL_RenderCopy(renderer_, q.page, &q.source, &dest);
    }
    return;
  }
  float inv = 1;  // texture coordinates per pixel of the current page (pages differ in size)
  SDL_Texture* page = nullptr;
  auto flush = [&] {
    if (page && !indices_.empty()) {
      SDL_SetTextureColorMod(page, 255, 255, 255);
      SDL_SetTextureAlphaMod(page, 255);
      SDL_RenderGeometry(renderer_, page, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                         static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
  };
  for (const GlyphQuad& q : quads) {
    if (q.page != page) {
      flush();
      page = q.page;
      int side = 1;
      // The page's height serves for both axes, so pages have to be square. On a side of 1024, a
      // source x of 512 gives u = 0.5.
      SDL_QueryTexture(page, nullptr, nullptr, &side, nullptr);
      inv = 1.0f / static_cast<float>(std::max(1, side));
    }
    SDL_Color c = colorOf(q);
    float x0 = float(q.dest.x + ox), y0 = float(q.dest.y + oy);
    float x1 = x0 + float(q.dest.w), y1 = y0 + float(q.dest.h);
    float u0 = float(q.source.x) * inv, v0 = float(q.source.y) * inv;
    float u1 = float(q.source.x + q.source.w) * inv, v1 = float(q.source.y + q.source.h) * inv;
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{x0, y0}, c, {u0, v0}});
    vertices_.push_back({{x1, y0}, c, {u1, v0}});
    vertices_.push_back({{x1, y1}, c, {u1, v1}});
    vertices_.push_back({{x0, y1}, c, {u0, v1}});
    // Two triangles share the diagonal from corner 0 to corner 2. base shifts them to this glyph's
    // vertices: the second glyph of a batch uses 4, 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  // The loop only flushes when the page changes, so the last batch is still waiting.
  flush();
}

// Skips the commands that both lists share at the start and at the end, and joins the bounds of
// all between, old and new. From A B C D to A X C D, that is B with X. False means that no pixel
// on screen changes.
bool UiRenderer::Damage(SDL_Rect* damage) const {
  const std::vector<Command>& before = drawn_.commands;
  const std::vector<Command>& after = pending_.commands;
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  // Subtracting prefix keeps a command from being matched from both ends: from A to A A, the
  // prefix takes the single old A and the suffix stays 0, leaving the added one as damage.
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  SDL_Rect region{0, 0, 0, 0};
  for (std::size_t i = prefix; i + suffix < before.size(); ++i) region = RectUnion(region, before[i].bounds);
  for (std::size_t i = prefix; i + suffix < after.size(); ++i) region = RectUnion(region, after[i].bounds);
  SDL_Rect screen{0, 0, pending_.width, pending_.height};
  return Intersect(region, screen, damage);
}

// Pixels of r within clip and the frame
SDL_Rect UiRenderer::Touched(SDL_Rect r, const SDL_Rect& clip) const {
  SDL_Rect frame{0, 0, pending_.width, pending_.height};
  // A clip width of 0 means no clip, as in the commands.
  if (clip.w > 0 && !Intersect(r, clip, &r)) return {0, 0, 0, 0};
  if (!Intersect(r, frame, &r)) return {0, 0, 0, 0};
  return r;
}

void UiRenderer::Draw(const Command& cmd, const SDL_Rect& clip) {
  Uint8 r = Channel(cmd.color.r), g = Channel(cmd.color.g), b = Channel(cmd.color.b), a = Channel(cmd.color.a);
  switch (cmd.kind) {
    case Kind::Fill: {
      bool blend = !cmd.opaque;
      if (folding_) {
        // The software renderer fills whole-pixel rectangles as they are (fills are
        // snapped to pixels); any other rectangle only counts as drawn over
        const SDL_FRect& d = cmd.dest;
        bool whole = d.x == std::floor(d.x) && d.y == std::floor(d.y) && d.w == std::floor(d.w) &&
                     d.h == std::floor(d.h) && d.w >= 1 && d.h >= 1;
        if (!whole) {
          // at least a pixel each way, wherever SDL rounds to
          SDL_Rect around = Enclosing(d);
          uniform_.Cover(Touched({around.x - 1, around.y - 1, around.w + 2, around.h + 2}, clip));
        } else if (auto flat = uniform_.Fill(Touched(cmd.bounds, clip), SDL_Color{r, g, b, a}, cmd.opaque)) {
          // uniform_ has supplied the resulting colour, so a plain opaque fill with it replaces
          // the blend.
          r = flat->r, g = flat->g, b = flat->b, a = flat->a;
          blend = false;
        } else if (blend && framebuffer_.Fill(cmd.bounds, clip, SDL_Color{r, g, b, a})) {
          // The pixels are already blended in the framebuffer; going on to SDL would blend them a
          // second time.
          break;
        }
      }
      SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, r, g, b, a);
      SDL_RenderFillRectF(renderer_, &cmd.dest);
      break;
    }
    case Kind::Picture:
      if (folding_) uniform_.Cover(Touched(cmd.bounds, clip));
      // Blend mode and modulation stay with the texture, which other commands may draw
      // differently, so they are set on each draw.
      SDL_SetTextureBlendMode(cmd.texture, cmd.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(cmd.texture, r, g, b);
      SDL_SetTextureAlphaMod(cmd.texture, a);
      SDL_RenderCopyF(renderer_, cmd.texture, &cmd.source, &cmd.dest);
      break;
    case Kind::Text:
      if (folding_) uniform_.Cover(Touched(cmd.bounds, clip));
      // Quads point into atlas pages, and those of an older generation may be gone.
      if (cmd.text->atlasGeneration == atlas_.generation()) DrawText(cmd);
      break;
  }
}

Uint32 UiRenderer::FoldingFormat() const {
  // SDL_PIXELFORMAT_UNKNOWN switches folding off in Render. With a scale or a shifted viewport, a
  // command's rectangle would not be the target's pixels.
  if (geometry_ || !DrawsUnscaled(renderer_)) return SDL_PIXELFORMAT_UNKNOWN;
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
    SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
  } else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
    // The framebuffer the software renderer itself draws into
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface) format = surface->format->format;
  } else {
    format = SDL_PIXELFORMAT_ARGB8888;  // the headless screen's surface
  }
  return format;
}

void UiRenderer::Render() {
  CheckSdlVideoThread("UiRenderer::Render");
  // On a target that kept the last frame only the changed region is drawn again
  bool partial = retained_ && rendered_ && pending_.width == drawn_.width && pending_.height == drawn_.height &&
                 pending_.clear == drawn_.clear;
  SDL_Rect damage{0, 0, pending_.width, pending_.height};
  if (partial && !Damage(&damage)) {
    // The lists can still differ outside the screen, so the new one is stored for the next
    // comparison.
    drawn_.commands = pending_.commands;
    return;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color clear{Channel(pending_.clear.r), Channel(pending_.clear.g), Channel(pending_.clear.b), 255};
  const Uint32 format = FoldingFormat();
  folding_ = format != SDL_PIXELFORMAT_UNKNOWN;
  // Has to describe exactly what is cleared below: the damage region, filled with the clear
  // colour.
  if (folding_) uniform_.Begin(format, damage, clear);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  if (partial) {
    SDL_RenderSetClipRect(renderer_, &damage);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // SDL_RenderClear ignores the clip rectangle and would wipe the part being kept, so a partial
    // redraw fills the region instead.
    SDL_RenderFillRect(renderer_, &damage);
  } else {
    SDL_RenderClear(renderer_);
  }

  // All zeros stands for no clip. In a partial redraw each command's clip is non-empty, so the
  // first one drawn sets its own.
  SDL_Rect currentClip{0, 0, 0, 0};
  for (const Command& cmd : pending_.commands) {
    SDL_Rect clip = cmd.clip;
    if (partial) {
      // Only tests whether the command touches the damage; clip is then rebuilt from damage and
      // the command's own clip. A clip of 0, 0, 100, 100 with damage 50, 50, 100, 100 leaves 50,
      // 50, 50, 50.
      if (!Intersect(cmd.bounds, damage, &clip)) continue;
      clip = damage;
      if (cmd.clip.w > 0 && !Intersect(cmd.clip, damage, &clip)) continue;
    }
    if (!SameRect(clip, currentClip)) {
      SDL_RenderSetClipRect(renderer_, clip.w > 0 ? &clip : nullptr);
      currentClip = clip;
    }
    Draw(cmd, currentClip);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  drawn_.width = pending_.width;
  drawn_.height = pending_.height;
  drawn_.clear = pending_.clear;
  drawn_.commands = pending_.commands;
  rendered_ = true;
}

}  // namespace tv
