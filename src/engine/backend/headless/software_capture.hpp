// The screen capture of the back ends: the UI drawn by the software screen at the
// engine's screen size, scaled down and encoded as JPEG with SDL_image.
//
//   tv::SoftwareCapture capture(fonts);          // the fonts the window or display uses
//   engine.screenCapture = &capture;             // lives as long as the engine uses it
//
// Drawing the whole screen in software takes a few milliseconds to some tens: it is meant
// for a save, not for every frame.
#pragma once

#include "engine/backend/headless/software_screen.hpp"
#include "engine/ui/screen_capture.hpp"

namespace tv {

class FontLibrary;

class SoftwareCapture : public ScreenCapture {
 public:
  explicit SoftwareCapture(FontLibrary& fonts) : screen_(fonts) {}
  std::string CaptureJpeg(Engine& engine, int maxWidth, int maxHeight, int quality) override;

 private:
  SoftwareScreen screen_;
};

}  // namespace tv
