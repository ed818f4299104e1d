// The timed intro: progress fill, a countdown label and the title fading in, on real
// frame durations; it ends in the main menu by itself or on skip input.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

// Shortest length of a sequence, so that progress never divides by zero
constexpr double MinSequenceSeconds = 0.1;

double SmoothStep(double t) { return t * t * (3 - 2 * t); }

}  // namespace

void TovalenRovuvuDE::ShowIntro() {
  AutoFindUIReferences();
  inMenu = true;
  introPlaying = true;
  endingPlaying = false;
  SetAuto(false);
  SetSkip(false);
  CloseAllOverlays();
  // Without an intro root the menu shows while the intro still runs behind it
  ShowOnly(introRoot ? introRoot : menuRoot);
  PlayBgm(introBgmId);
  StopAmbience();
  if (introRoutine) StopRoutine(introRoutine);
  introRoutine = StartRoutine(IntroRoutine());
}

void TovalenRovuvuDE::FinishIntro() {
  introPlaying = false;
  // Called from the routine itself, the stop takes effect once it returns here
  if (introRoutine) StopRoutine(introRoutine);
  introRoutine = {};
  ShowMainMenu();
}

tv::Routine TovalenRovuvuDE::IntroRoutine() {
  double elapsed = 0;
  const double length = std::max(static_cast<double>(introDuration), MinSequenceSeconds);
  while (elapsed < length && introPlaying) {
    elapsed += engine().clock.unscaledDeltaTime();
    double progress = std::clamp(elapsed / length, 0.0, 1.0);
    if (introProgressFill) introProgressFill->fillAmount = static_cast<float>(progress);
    if (introProgressText) {
      auto remaining = static_cast<long long>(std::ceil(std::max(introDuration - elapsed, 0.0)));
      introProgressText->text = "片头  " + std::to_string(remaining) + "s";
    }
    if (introTitleText) {
      // Fades in over the first 40 percent, then stays fully visible
      introTitleText->color.a = static_cast<float>(SmoothStep(std::clamp(progress * 2.5, 0.0, 1.0)));
    }
    co_await tv::WaitFrame{};
  }
  if (introPlaying) FinishIntro();
}

}  // namespace tovalen
