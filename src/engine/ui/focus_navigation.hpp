// Keyboard and controller focus among buttons: which buttons under a root can take the
// focus, and the one an arrow key or Tab moves it to.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   std::vector<tv::Button*> buttons = tv::FocusableButtons(*panelRoot);
//   tv::Button* next = tv::MoveFocus(buttons, current, tv::FocusMove::Down);
//   if (next) next->Click();   // Return
//
// Focusable: an enabled, interactable button on an element active in the hierarchy,
// listed depth first in sibling order (reading order for Tab).
// Arrows go to the nearest button whose centre lies that way (within a 45-degree cone
// first, else anywhere on that side); nothing that way keeps the focus where it is. From
// no focus, every move takes the first button. Positions are screen pixels.
#pragma once

#include <vector>

namespace tv {

class Button;
class Element;

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

std::vector<Button*> FocusableButtons(const Element& root);

// The button the move leads to from `from` (which need not be in the list), or `from`
// when nothing lies that way; null only for an empty list
Button* MoveFocus(const std::vector<Button*>& buttons, Button* from, FocusMove move);

}  // namespace tv
