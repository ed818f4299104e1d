// Automatic mode (advance a pause after the line is typed) and skip mode (advance every
// skipDelay, texts shown at once), each with its toggle label.
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

void TovalenRovuvuDE::ToggleAuto() { SetAuto(!autoPlay); }

void TovalenRovuvuDE::SetAuto(bool v) {
  autoPlay = v && enableAutoPlay;
  if (autoButtonText) autoButtonText->text = autoPlay ? "自动中" : "自动";
  if (autoPlay) {
    RestartAuto();
  } else {
    StopAuto();
  }
}

void TovalenRovuvuDE::RestartAuto() {
  StopAuto();
  autoRoutine = StartRoutine(AutoOnce());
}

void TovalenRovuvuDE::StopAuto() {
  if (autoRoutine) {
    StopRoutine(autoRoutine);
    autoRoutine = {};
  }
}

tv::Routine TovalenRovuvuDE::AutoOnce() {
  while (isTyping) co_await tv::WaitFrame{};
  co_await tv::WaitForSeconds{autoPlayDelay};
  if (autoPlay && !inMenu && !AnyOverlayOpen()) Next();
}

void TovalenRovuvuDE::ToggleSkip() { SetSkip(!skipMode); }

void TovalenRovuvuDE::SetSkip(bool v) {
  skipMode = v && enableSkip;
  if (skipButtonText) skipButtonText->text = skipMode ? "快进中" : "快进";
  if (skipMode) {
    SetAuto(false);
    StopVoice();
    if (!skipRoutine || !engine().routines().IsRunning(skipRoutine)) skipRoutine = StartRoutine(SkipLoop());
  } else if (skipRoutine) {
    StopRoutine(skipRoutine);
    skipRoutine = {};
  }
}

tv::Routine TovalenRovuvuDE::SkipLoop() {
  for (;;) {
    if (!skipMode || inMenu || !currentNode) {
      skipRoutine = {};
      co_return;
    }
    // Skip mode turned on over unread text (a held Left Control, the skip button) stops
    // there, as reaching unread text does: the line types and waits for the player
    if (currentLineUnread && skipSeenOnly) {
      skipRoutine = {};
      SetSkip(false);
      co_return;
    }
    if (isTyping) FinishTypingImmediately();
    Next();
    // A zero wait resumes next frame, so every step takes at least one frame
    co_await tv::WaitForSeconds{std::max(skipDelay, 0.0f)};
  }
}

}  // namespace tovalen
