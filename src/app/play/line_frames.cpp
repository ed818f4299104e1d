/*
 * Sorts the CPU time between successive AfterTick calls into line changes and other frames, then
 * prints their medians and peaks. A change is noticed in one call but stored in the next, once the
 * span holding its drawing is known, so last_, previousSpan_ and pendingChange_ carry over between
 * calls.
 */
#include "app/play/line_frames.hpp"

#include <time.h>

#include <algorithm>

#include "game/story/story_component.hpp"

namespace tovalen::app {
namespace {

// Takes a copy, so sorting leaves the caller's samples in order. The rank is rounded to the
// nearest index: for four values and p = 0.5, 0.5 * 3 + 0.5 = 2 picks the third.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

double LineFrames::ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void LineFrames::AfterTick(const TovalenRovuvuDE& story) {
  const double now = ThreadCpuMs();
  const double span = last_ < 0 ? 0 : now - last_;
  // The first call has nothing to compare with and records no sample. When two calls in a row see
  // a change, the span between them counts in both samples.
  const bool changed = story.currentNode && !story.inMenu &&
                       (story.currentNode != node_ || story.currentLineIndex != line_) && last_ >= 0;
  if (pendingChange_) {
    // The line shown at the previous call: its tick's span and its drawing's
    changeMs_.push_back(previousSpan_ + span);
  } else if (!changed && last_ >= 0) {
    otherMs_.push_back(span);
  }
  pendingChange_ = changed;
  previousSpan_ = span;
  node_ = story.currentNode;
  line_ = story.currentLineIndex;
  last_ = now;
}

void LineFrames::Print(FILE* to) const {
  std::fprintf(to,
               "line-frames: %zu changes, median %.3f ms, p90 %.3f ms, max %.3f ms; other frames: %zu, median %.3f ms\n",
               changeMs_.size(), Percentile(changeMs_, 0.5), Percentile(changeMs_, 0.9),
               changeMs_.empty() ? 0.0 : *std::max_element(changeMs_.begin(), changeMs_.end()), otherMs_.size(),
               Percentile(otherMs_, 0.5));
}

}  // namespace tovalen::app
