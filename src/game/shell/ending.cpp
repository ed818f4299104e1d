// The ending: the credits scroll 180 layout units up over the ending's length on real
// frame durations, then stand; only the player leaves the ending, not before
// endingInputGraceSeconds have passed.
#include <algorithm>

#include "engine/config.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr double MinSequenceSeconds = 0.1;
constexpr float CreditsScrollUnits = 180;

}  // namespace

void TovalenRovuvuDE::ShowEnding() {
  AutoFindUIReferences();
  inMenu = true;
  endingPlaying = true;
  introPlaying = false;
  SetAuto(false);
  SetSkip(false);
  CloseAllOverlays();
  ShowOnly(endingRoot ? endingRoot : menuRoot);
  ShowEndingTitle();
  PlayBgm(endingBgmId);
  StopAmbience();
  if (endingRoutine) StopRoutine(endingRoutine);
  endingRoutine = StartRoutine(EndingRoutine());
  endingShownAt = engine().clock.realTimeSinceStartup();
}

void TovalenRovuvuDE::ShowEndingTitle() {
  if (!endingTitleText) return;
  // The scene's title is kept as written, so each ending fills in its own values
  if (!endingTitleSceneTextKnown) {
    endingTitleSceneText = endingTitleText->text;
    endingTitleSceneTextKnown = true;
  }
  endingTitleText->text = ShownText(endingTitle.empty() ? endingTitleSceneText : endingTitle);
}

void TovalenRovuvuDE::FinishEndingAndReturnMenu() {
  // Within the clock's rounding a grace that is over is over
  const double shownFor = engine().clock.realTimeSinceStartup() - endingShownAt;
  if (endingPlaying && shownFor + tv::config::WaitTolerance < endingInputGraceSeconds) return;
  endingPlaying = false;
  if (endingRoutine) StopRoutine(endingRoutine);
  endingRoutine = {};
  ShowMainMenu();
}

tv::Routine TovalenRovuvuDE::EndingRoutine() {
  double elapsed = 0;
  tv::RectTransform* credits = endingCreditsText ? &endingCreditsText->element()->rect : nullptr;
  // From where the scene placed the credits (endingCreditsFromTop), or from wherever they
  // stand now: a second ending goes on from the first's end
  if (credits && !endingCreditsHome) endingCreditsHome = credits->AnchoredPosition();
  if (credits && endingCreditsFromTop) credits->SetAnchoredPosition(*endingCreditsHome);
  const tv::Vec2 start = credits ? credits->AnchoredPosition() : tv::Vec2{0, 0};
  const tv::Vec2 end{start.x, start.y + CreditsScrollUnits};
  const double length = std::max(static_cast<double>(endingDuration), MinSequenceSeconds);
  while (elapsed < length && endingPlaying) {
    elapsed += engine().clock.unscaledDeltaTime();
    auto progress = static_cast<float>(std::clamp(elapsed / length, 0.0, 1.0));
    if (credits) credits->SetAnchoredPosition(start + (end - start) * progress);
    co_await tv::WaitFrame{};
  }
}

}  // namespace tovalen
