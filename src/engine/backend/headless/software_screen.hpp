// The headless back end's screen: the UI drawn by the same UiRenderer into a software
// surface, for screenshots and pixel tests.
//
//   tv::HeadlessDisplay display;          // fonts through fontconfig
//   display.Install(engine);              // engine.fonts + the Font factories' resolver
//   engine.Step(tv::config::FrameStep);
//   std::string error;
//   if (!display.Screenshot(engine, "shot.png", &error)) ...
//   tv::Color c = display.screen().PixelAt(10, 20);   // top-left origin, as the PNG
//
// The image has the engine's screen size at the time of Render (it is re-made when the
// size changes). Screenshots are ordinary top-left PNG files. Works without a display
// or SDL_Init; a missing font system leaves text undrawn and everything else intact.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/fonts/font_library.hpp"
#include "engine/backend/sdl/fonts/font_text_metrics.hpp"
#include "engine/core/math.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/system_fonts.hpp"

namespace tv {

class Engine;
class SoftwareCapture;
class UiRenderer;

class SoftwareScreen {
 public:
  explicit SoftwareScreen(FontLibrary& fonts);
  ~SoftwareScreen();
  SoftwareScreen(const SoftwareScreen&) = delete;
  SoftwareScreen& operator=(const SoftwareScreen&) = delete;

  // Draws the engine's UI; false when the surface could not be made
  bool Render(Engine& engine);

  // Pixels of the last Render (top-left origin); outside the image: Color::Clear()
  Color PixelAt(int x, int y) const;
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  SDL_Surface* surface() const { return surface_; }
  UiRenderer* renderer() const { return ui_.get(); }

  // PNG of the last Render; false with a message naming the file on failure
  bool SavePng(const std::string& path, std::string* error) const;

 private:
  bool Resize(int w, int h);

  FontLibrary& fonts_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<UiRenderer> ui_;
};

// Fonts plus a software screen: what the headless runtime needs for text and screenshots
class HeadlessDisplay {
 public:
  HeadlessDisplay();
  ~HeadlessDisplay();

  // Points engine.fonts and the Font factories at this display's resolver, and
  // engine.textMetrics at its fonts
  void Install(Engine& engine);
  // Render + SavePng
  bool Screenshot(Engine& engine, const std::string& path, std::string* error);

  SystemFontResolver& resolver() { return *resolver_; }
  FontLibrary& fonts() { return fonts_; }
  SoftwareScreen& screen() { return screen_; }
  const SoftwareScreen& screen() const { return screen_; }

 private:
  std::unique_ptr<SystemFontResolver> resolver_ = platform::MakeSystemFontResolver();
  FontLibrary fonts_;
  FontTextMetrics metrics_;
  SoftwareScreen screen_;
  std::unique_ptr<SoftwareCapture> capture_;  // engine.screenCapture
};

}  // namespace tv
