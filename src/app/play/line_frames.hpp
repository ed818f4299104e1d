// Measurements: the main thread's CPU time of the window's frames in which a new line
// appears, against the frames in between (`tovalen play --report-line-frames`).
//
//   LineFrames meter;
//   sdl.afterTick = [&](tv::Engine&) { meter.AfterTick(*services.story); };
//   ... RunSdlGame ...
//   meter.Print(stderr);   // "line-frames: 120 changes, median 1.9 ms, ..."
//
// The loop calls afterTick between a frame's tick and its drawing, so the time from one
// call to the next holds the drawing of the frame before and the tick of this one. A line
// shown in the tick of frame K counts the two spans around that call: the tick that
// changed the line and the drawing (with its uploads) that shows it, plus the cheap
// drawing before and tick after. Other frames count their one span. CPU time of the
// main thread only: waits for vsync, events or routines cost nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tovalen {
class TovalenRovuvuDE;
}

namespace tovalen::app {

class LineFrames {
 public:
  void AfterTick(const TovalenRovuvuDE& story);
  void Print(FILE* to) const;

  const std::vector<double>& changeMs() const { return changeMs_; }
  const std::vector<double>& otherMs() const { return otherMs_; }

 private:
  static double ThreadCpuMs();

  double last_ = -1;          // CPU time at the previous call
  double previousSpan_ = 0;   // the span ending at the previous call
  bool pendingChange_ = false;  // the previous call saw a new line
  const void* node_ = nullptr;
  int line_ = -1;
  std::vector<double> changeMs_;
  std::vector<double> otherMs_;
};

}  // namespace tovalen::app
