// Runtime state of the player-comfort features of the story component: the text box the
// player hid, the click-to-continue mark, the keyboard focus and its mark, the leave
// question. Plain data; the operations are the story component's (shell/quick_save.cpp,
// shell/text_box.cpp, shell/continue_mark.cpp, shell/focus_input.cpp, shell/leave_question.cpp).
//
//   story.HideTextBox();          // comfort.hiddenByPlayer holds what it hid
//   story.ShowTextBox();          // brings exactly those back
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/routine/routine.hpp"

namespace tv {
class Button;
class Element;
class Text;
}  // namespace tv

namespace tovalen {

struct ComfortState {
  // The elements the player hid to look at the picture (each was active then)
  std::vector<tv::Handle<tv::Element>> hiddenByPlayer;
  bool textBoxHidden = false;
  // Where the finger of a possible back swipe went down (rollback)
  tv::Vec2 swipeStart;
  bool swipeTracked = false;
  // The mark shown when a line has finished typing (the scene's "ClickToContinueMark",
  // or built in code beside the body text)
  tv::Handle<tv::Text> continueMark;
  // Keyboard focus: the focused button, and the frame drawn round it
  tv::Handle<tv::Button> focused;
  tv::Handle<tv::Element> focusMark;
  bool focusShown = false;   // the frame is drawn round the focused button
  bool keyboardMode = false;  // the last input was a key, not a press, click or touch
  // The picture the next slot save keeps (JPEG), and the slots' decoded pictures by the
  // stored text they came from
  std::string slotPicture;
  // The question before leaving, built when first asked
  tv::Handle<tv::Element> leaveQuestion;
  tv::Handle<tv::Text> leaveMessage;
  bool leaveQuits = false;  // closing the window, not going to the main menu
  // The labels' font sizes as the scene made them (the text size's 100 %); 0: not read yet
  int bodyBaseSize = 0;
  int historyBaseSize = 0;
  int previewBaseSize = 0;
  tv::RoutineHandle previewRoutine;
  std::map<int, std::pair<std::string, std::shared_ptr<tv::Sprite>>> slotPictureCache;
};

}  // namespace tovalen
