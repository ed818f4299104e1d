/*
 * Collects the buttons that can hold focus and picks the one a move leads to. Next and Previous
 * step through the list by index and wrap at its ends, while the four arrows compare the screen
 * centres of the listed buttons. Nothing is stored between calls, so the caller keeps the current
 * button and passes a list whose pointers are still alive.
 */
#include "engine/ui/focus_navigation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/element.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_layout.hpp"

namespace tv {

namespace {

void Collect(const Element& element, std::vector<Button*>& out) {
  // An inactive element cuts off its whole subtree, whereas a disabled or non-interactable button
  // leaves out only itself.
  if (!element.activeSelf()) return;
  if (auto* button = element.GetComponent<Button>(); button && button->enabled() && button->interactable) {
    out.push_back(button);
  }
  for (const Element* child : element.children()) Collect(*child, out);
}

}  // namespace

std::vector<Button*> FocusableButtons(const Element& root) {
  std::vector<Button*> out;
  // Collect tests activeSelf alone, so the ancestors of root are accounted for here.
  if (root.activeInHierarchy()) Collect(root, out);
  return out;
}

Button* MoveFocus(const std::vector<Button*>& buttons, Button* from, FocusMove move) {
  if (buttons.empty()) return nullptr;
  auto at = std::find(buttons.begin(), buttons.end(), from);
  // from is only compared until it is found in the list, so one that has dropped out is not
  // dereferenced.
  if (!from || at == buttons.end()) return buttons.front();
  const auto index = static_cast<std::size_t>(at - buttons.begin());
  switch (move) {
    case FocusMove::Next:
      return buttons[(index + 1) % buttons.size()];
    case FocusMove::Previous:
      // Adding the size first keeps the unsigned index from wrapping below zero: index 0 of 3
      // gives (0 + 3 - 1) % 3 = 2.
      return buttons[(index + buttons.size() - 1) % buttons.size()];
    case FocusMove::Up:
    case FocusMove::Down:
    case FocusMove::Left:
    case FocusMove::Right:
      break;
  }
  // Screen y grows upwards
  const Vec2 dir = move == FocusMove::Up     ? Vec2{0, 1}
                   : move == FocusMove::Down ? Vec2{0, -1}
                   : move == FocusMove::Left ? Vec2{-1, 0}
                                             : Vec2{1, 0};
  const Vec2 origin = ScreenRect(*from->element()).center();
  Button* best = nullptr;
  bool bestInCone = false;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : buttons) {
    if (b == from) continue;
    Vec2 d = ScreenRect(*b->element()).center() - origin;
    float along = d.x * dir.x + d.y * dir.y;
    // Drops buttons behind or level with the origin, such as row neighbours on Up; half a pixel
    // absorbs rounding.
    if (along <= 0.5f) continue;
    float across = std::abs(d.x * dir.y - d.y * dir.x);
    bool inCone = across <= along;
    // Nearer along the way first; sideways distance costs more
    float score = along + 2 * across;
    // The cone outranks the score: 300 straight ahead beats 50 along and 60 across (score 170).
    // Equal scores keep the earlier button.
    if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
      best = b;
      bestInCone = inCone;
      bestScore = score;
    }
  }
  return best ? best : from;
}

}  // namespace tv
