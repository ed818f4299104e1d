// The typewriter: the body label gets the whole text at once and reveals it one UTF-16
// code unit of visible text per interval of game time, so every character appears where
// the finished line puts it and markup tags take no step. A code point outside the Basic
// Multilingual Plane takes two steps and appears whole at the second, since half a
// surrogate pair cannot be shown.
#include "engine/text/rich_text.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

tv::Routine TovalenRovuvuDE::TypeText(std::string text) {
  isTyping = true;
  std::u16string visible;
  if (bodyText) {
    bodyText->text = text;
    bodyText->visibleCharacters = 0;
    visible = tv::VisibleText(text, bodyText->supportRichText);
  }
  for (std::size_t shown = 0; shown < visible.size();) {
    ++shown;
    // The first code unit of a pair shows nothing yet
    bool pairOpen = visible[shown - 1] >= 0xD800 && visible[shown - 1] < 0xDC00 && shown < visible.size();
    if (bodyText) bodyText->visibleCharacters = static_cast<int>(pairOpen ? shown - 1 : shown);
    // Read anew before every wait: the speed buttons act from the next character
    co_await tv::WaitForSeconds{typewriterInterval};
  }
  if (bodyText) bodyText->visibleCharacters = -1;
  isTyping = false;
}

void TovalenRovuvuDE::FinishTypingImmediately() {
  if (typingRoutine) {
    StopRoutine(typingRoutine);
    typingRoutine = {};
  }
  if (bodyText) {
    bodyText->text = typingText;
    bodyText->visibleCharacters = -1;
  }
  isTyping = false;
}

}  // namespace tovalen
