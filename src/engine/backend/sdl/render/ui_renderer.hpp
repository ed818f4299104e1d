// Draws the UI of the loaded scenes with an SDL_Renderer: the same code serves the
// window (SDL back end) and the software surface of screenshots (headless back end).
//
//   tv::UiRenderer ui(renderer, fonts);
//   bool changed = ui.Prepare(engine);    // walk the element tree into a draw list
//   if (changed) { ui.Render(); SDL_RenderPresent(renderer); }
//
// Order: canvases by sortingOrder (scene order among equals), each depth first, an
// element before its children and later siblings over earlier ones. Inactive elements
// (unless a CanvasGroup draws them while inactive) and disabled graphics are skipped;
// canvas groups multiply the drawn alpha of their subtrees; a Mask or RectMask2D clips its descendants to its
// rectangle (nested masks intersect; a mask with showMaskGraphic off hides its own
// image). Rectangles come from the element rects after canvas scaling (ScreenRect),
// flipped to the renderer's top-left pixels. Image: colour tint and alpha, picture
// stretched or with preserved aspect, filled horizontally/vertically by fillAmount.
// A Button's own image is tinted for its state (normal, hovered, pressed, not
// interactable; the labels of one that is not interactable fade too). Picture and fill
// rectangles are snapped to whole pixels edge by edge, so pieces laid side by side never
// leave a seam. A scroll view whose content is taller than its viewport gets a thin bar
// over the viewport's right edge.
// Text: laid out once per change (TextCache), drawn from the glyph atlas. Prepare
// returns false when the draw list equals the last one drawn, so an unchanged frame
// costs one tree walk and no drawing.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/sdl/fonts/glyph_atlas.hpp"
#include "engine/backend/sdl/fonts/text_cache.hpp"
#include "engine/backend/sdl/render/software_blend.hpp"
#include "engine/backend/sdl/render/texture_cache.hpp"
#include "engine/backend/sdl/render/uniform_areas.hpp"
#include "engine/core/math.hpp"

namespace tv {

class Canvas;
class Element;
class Engine;
class FontLibrary;
class Image;
class ScrollRect;
class Text;

class UiRenderer {
 public:
  UiRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Frames
  // Builds the draw list for the engine's screen; true when it differs from the list of
  // the last Render (or nothing was rendered yet)
  bool Prepare(Engine& engine);
  // Clears with the main camera's colour and draws the prepared list (no present)
  void Render();
  // Both, whatever changed
  void Draw(Engine& engine) {
    Prepare(engine);
    Render();
  }
  // The next Prepare reports a change and the next Render redraws everything (window
  // exposed or resized, target lost)
  void Invalidate() { rendered_ = false; }
  // Whether the render target keeps its pixels from one Render to the next (a software
  // surface, a target texture). Then Render redraws only the region where the draw list
  // changed. On by default for the software renderer.
  void SetRetainedTarget(bool retained) { retained_ = retained; }

  // Statistics
  int commandCount() const { return static_cast<int>(pending_.commands.size()); }
  const TextureCache& textures() const { return textures_; }
  const TextCache& texts() const { return texts_; }
  const GlyphAtlas& atlas() const { return atlas_; }

 private:
  enum class Kind : std::uint8_t { Fill, Picture, Text };
  struct Command {
    Kind kind = Kind::Fill;
    SDL_Rect clip{0, 0, 0, 0};  // w = 0: not clipped
    SDL_FRect dest{0, 0, 0, 0};
    SDL_Rect source{0, 0, 0, 0};
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;  // serial of the texture copy or of the text's quads
    Color color;
    const TextCache::Entry* text = nullptr;
    int quadCount = 0;  // text: the quads drawn, a prefix while the label reveals its text
    float groupAlpha = 1;  // text: canvas groups' fade, applied to colour-tagged glyphs too
    bool opaque = false;  // nothing to blend: copied or filled over what is below
    SDL_Rect bounds{0, 0, 0, 0};  // pixels it may touch (clipped); not compared
    bool operator==(const Command& o) const;
  };
  struct Frame {
    int width = 0;
    int height = 0;
    Color clear = Color::Black();
    std::vector<Command> commands;
  };

  void Visit(const Element& element, RectF parentRect, float scale, SDL_Rect clip, bool clipped, float alpha);
  void AddImage(const Image& image, const Element& element, RectF screen, const SDL_Rect& clip, bool clipped,
                float alpha);
  void AddText(const Text& label, RectF screen, float scale, const SDL_Rect& clip, bool clipped, float alpha);
  void AddScrollbar(const ScrollRect& scroll, float scale, const SDL_Rect& clip, bool clipped, float alpha);
  SDL_FRect ToTopLeft(RectF screen) const;
  void DrawText(const Command& cmd);
  SDL_Rect Touched(SDL_Rect r, const SDL_Rect& clip) const;
  // One command inside the renderer's current clip (none when its width is 0)
  void Draw(const Command& cmd, const SDL_Rect& clip);
  // The pixel format the software renderer draws into; unknown when translucent fills
  // are not to be folded (another renderer, a scale or viewport of its own)
  Uint32 FoldingFormat() const;
  // The pixels where the last drawn list and the pending one may differ; false when none
  bool Damage(SDL_Rect* damage) const;

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  GlyphAtlas atlas_;
  TextureCache textures_;
  TextCache texts_;
  Frame drawn_;  // what the last Render drew
  Frame pending_;
  bool rendered_ = false;
  std::uint64_t frame_ = 0;
  // Hardware renderers take a label's glyphs as one triangle list; the software
  // renderer copies them one by one (exact, and its triangle fill is slower)
  bool geometry_ = false;
  bool retained_ = false;
  // On the software renderer: where the frame being drawn is one colour, so translucent
  // fills there are drawn opaque (uniform_areas.hpp)
  KnownBlends blends_;
  UniformAreas uniform_{blends_};
  bool folding_ = false;
  FramebufferBlend framebuffer_;  // the other translucent fills, where it can
  float textFade_ = 1;  // while visiting a button that is not interactable: its labels fade
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace tv
