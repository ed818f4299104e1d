// A small picture of what the screen shows now (a save slot's picture), provided by the
// back end that draws, as the text metrics are.
//
//   if (tv::ScreenCapture* capture = engine.screenCapture) {
//     std::string jpeg = capture->CaptureJpeg(engine, 256, 144, 70);   // empty: none
//   }
//
// The picture keeps the screen's aspect within the size given and is drawn from the
// element tree as it stands (not read back from the window), so it is the same on every
// renderer and in the headless driver.
#pragma once

#include <string>

namespace tv {

class Engine;

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // JPEG bytes of the screen at most maxWidth x maxHeight pixels; empty on failure
  virtual std::string CaptureJpeg(Engine& engine, int maxWidth, int maxHeight, int quality) = 0;
};

}  // namespace tv
