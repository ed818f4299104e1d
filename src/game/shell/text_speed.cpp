// The settings panel's text-speed buttons: the typewriter interval in steps of 0.005 s
// within 0..0.15 s, for this run only.
#include <algorithm>
#include <cmath>

#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr double StepSeconds = 0.005;
constexpr double StepsPerSecond = 200;  // 1 / StepSeconds, exact
constexpr double MaxInterval = 0.15;

// One step from the current value. Counted in whole steps when the value lies on one
// (as the default 0.025 does), so repeated presses land exactly on 0 and 0.15 instead of
// drifting by float rounding; a value between steps moves by one step from where it is
double StepInterval(float current, int direction) {
  double steps = static_cast<double>(current) * StepsPerSecond;
  double whole = std::round(steps);
  if (std::abs(steps - whole) < 1e-3) return (whole + direction) / StepsPerSecond;
  return static_cast<double>(current) + direction * StepSeconds;
}

}  // namespace

void TovalenRovuvuDE::FasterText() {
  typewriterInterval = static_cast<float>(std::max(StepInterval(typewriterInterval, -1), 0.0));
  RefreshSettingsLabels();
}

void TovalenRovuvuDE::SlowerText() {
  // Only the upper bound: a value above it from the scene drops to it at once
  typewriterInterval = static_cast<float>(std::min(StepInterval(typewriterInterval, +1), MaxInterval));
  RefreshSettingsLabels();
}

}  // namespace tovalen
