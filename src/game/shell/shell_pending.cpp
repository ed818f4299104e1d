// Shell operations whose subsystem is not built yet, and the engine entry points. The
// creation and start steps already call the other subsystems in their fixed order;
// every other body here does nothing and returns a neutral value so that the game
// links. The shell builders move them into their own files here as they write them.
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

// Intro and ending
void TovalenRovuvuDE::ShowIntro() {
  // Not built yet: intro screen, music and its timed routine
}
void TovalenRovuvuDE::FinishIntro() {
  // Not built yet: stop the intro and show the main menu
}
void TovalenRovuvuDE::ShowEnding() {
  // Not built yet: ending screen, music and the credits routine
}
void TovalenRovuvuDE::FinishEndingAndReturnMenu() {
  // Not built yet: stop the ending and show the main menu
}
tv::Routine TovalenRovuvuDE::IntroRoutine() {
  // Not built yet: progress of the intro in real time, then FinishIntro
  co_return;
}
tv::Routine TovalenRovuvuDE::EndingRoutine() {
  // Not built yet: scroll the credits in real time
  co_return;
}

}  // namespace tovalen
