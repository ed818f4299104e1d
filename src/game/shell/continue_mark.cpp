// The click-to-continue mark (showClickToContinue): a small arrow at the lower
// right of the text box while a finished line waits for the player, hidden while the
// line types, while choices wait and off the game screen. It stands still: a still
// screen costs the window nothing between events. The scene may give its own label named
// "ClickToContinueMark"; otherwise one is built beside the body text.
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

void TovalenRovuvuDE::RefreshContinueMark() {
  // Leaving the game screen brings a hidden box back for the next visit
  const bool onGameScreen = !inMenu && gameRoot && gameRoot->activeInHierarchy();
  if (comfort.textBoxHidden && !onGameScreen) ShowTextBox();
  if (!showClickToContinue || !bodyText) return;

  const bool waiting = onGameScreen && currentNode && !isTyping && !comfort.textBoxHidden && !bodyText->text.empty() &&
                       !(choiceContainer && choiceContainer->activeSelf()) && !AnyOverlayOpen();
  if (!comfort.continueMark && waiting) {
    if (auto* scene = FindComponentByName<tv::Text>("ClickToContinueMark")) {
      comfort.continueMark = scene;
    } else {
      tv::Element* label = bodyText->element();
      tv::Element* box = label->parent() && label->parent() != gameRoot ? label->parent() : label;
      int size = std::max(bodyText->fontSize * 2 / 3, 12);
      tv::Text* mark = CreateText("ClickToContinueMark", box, bodyText->font ? bodyText->font : CreateBestChineseFont(),
                                  size, tv::TextAnchor::LowerRight, bodyText->color);
      mark->text = "▼";
      mark->raycastTarget = false;
      StretchRect(&mark->element()->rect, {1, 0}, {1, 0}, {-30.0f - size * 2, 16}, {-30, 16.0f + size * 1.5f});
      comfort.continueMark = mark;
    }
  }
  tv::Text* mark = comfort.continueMark;
  if (!mark) return;
  if (mark->element()->activeSelf() != waiting) mark->element()->SetActive(waiting);
}

}  // namespace tovalen
