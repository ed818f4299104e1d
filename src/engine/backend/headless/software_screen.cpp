/*
 * Draws the engine's UI into a memory surface that can be read pixel by pixel or saved as PNG.
 * Render first makes the surface, renderer and UI renderer match the engine's screen size, then
 * draws; PixelAt and SavePng read what that left behind. The display part owns the fonts and lends
 * them to the engine through Install, while Screenshot does the drawing and saving in one call.
 */
#include "engine/backend/headless/software_screen.hpp"

#include "engine/backend/headless/software_capture.hpp"

#include <SDL2/SDL_image.h>

#include "engine/backend/sdl/render/ui_renderer.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/font.hpp"

namespace tv {

SoftwareScreen::SoftwareScreen(FontLibrary& fonts) : fonts_(fonts) {}

SoftwareScreen::~SoftwareScreen() {
  // Teardown runs against the order of creation: the UI renderer uses the SDL renderer, which
  // draws into the surface.
  ui_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareScreen::Resize(int w, int h) {
  if (surface_ && surface_->w == w && surface_->h == h) return true;
  ui_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  // Cleared before the early returns below, so the destructor does not free the old objects a
  // second time.
  renderer_ = nullptr;
  surface_ = nullptr;
  if (w <= 0 || h <= 0) return false;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) return false;
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) return false;
  ui_ = std::make_unique<UiRenderer>(renderer_, fonts_);
  return true;
}

bool SoftwareScreen::Render(Engine& engine) {
  if (!Resize(engine.screen.width, engine.screen.height)) return false;
  ui_->Draw(engine);
  // SDL may queue draw commands; the flush makes them reach the surface before its pixels are read
  // directly.
  SDL_RenderFlush(renderer_);
  return true;
}

Color SoftwareScreen::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  // The pitch is in bytes and can exceed w * 4, so the row is found on a byte pointer before
  // reading pixels.
  const Uint8* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool SoftwareScreen::SavePng(const std::string& path, std::string* error) const {
  if (!surface_) {
    if (error) *error = "screenshot: nothing has been drawn yet for " + path;
    return false;
  }
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    if (error) *error = "screenshot: cannot write " + path + ": " + SDL_GetError();
    return false;
  }
  return true;
}

// Members are built in the order of their declaration, so the resolver exists before the fonts
// that refer to it. The capture has a screen of its own, so a capture does not overwrite the
// picture held in screen_.
HeadlessDisplay::HeadlessDisplay()
    : fonts_(*resolver_), metrics_(fonts_), screen_(fonts_), capture_(std::make_unique<SoftwareCapture>(fonts_)) {}

HeadlessDisplay::~HeadlessDisplay() {
  // Another display may have been installed since; its resolver is left in place.
  if (CurrentFontResolver() == resolver_.get()) SetCurrentFontResolver(nullptr);
}

// The engine receives plain pointers into this display, which must stay alive for as long as the
// engine uses them.
void HeadlessDisplay::Install(Engine& engine) {
  fonts_.SetLog(&engine.log);
  engine.fonts = resolver_.get();
  engine.textMetrics = &metrics_;
  engine.screenCapture = capture_.get();
  SetCurrentFontResolver(resolver_.get());
}

bool HeadlessDisplay::Screenshot(Engine& engine, const std::string& path, std::string* error) {
  fonts_.SetLog(&engine.log);
  // The game's own fonts were given to the engine's resolver when the game loaded
  if (engine.fonts && engine.fonts != resolver_.get()) {
    resolver_->SetGameFontFiles(engine.fonts->gameFontFiles());
    resolver_->CopyTextLanguage(*engine.fonts);
  }
  if (!screen_.Render(engine)) {
    if (error) *error = "screenshot: cannot make a " + std::to_string(engine.screen.width) + "x" +
                        std::to_string(engine.screen.height) + " image for " + path;
    return false;
  }
  return screen_.SavePng(path, error);
}

}  // namespace tv
