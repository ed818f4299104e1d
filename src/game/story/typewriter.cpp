// The typewriter: the body text appears one UTF-16 code unit per interval of game time.
// A code point outside the Basic Multilingual Plane takes two steps and appears whole at
// the second, since half a surrogate pair cannot be shown.
#include "engine/text/utf8.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

tv::Routine TovalenRovuvuDE::TypeText(std::string text) {
  isTyping = true;
  if (bodyText) bodyText->text.clear();
  std::size_t pos = 0;
  bool secondHalfPending = false;
  while (pos < text.size()) {
    std::size_t start = pos;
    char32_t cp = tv::text::DecodeNext(text, pos);
    if (cp > 0xFFFF && !secondHalfPending) {
      // First code unit of a pair: nothing visible yet
      secondHalfPending = true;
      pos = start;
    } else {
      secondHalfPending = false;
      if (bodyText) bodyText->text.append(text, start, pos - start);
    }
    // Read anew before every wait: the speed buttons act from the next character
    co_await tv::WaitForSeconds{typewriterInterval};
  }
  isTyping = false;
}

void TovalenRovuvuDE::FinishTypingImmediately() {
  if (typingRoutine) {
    StopRoutine(typingRoutine);
    typingRoutine = {};
  }
  if (bodyText) bodyText->text = typingText;
  isTyping = false;
}

}  // namespace tovalen
