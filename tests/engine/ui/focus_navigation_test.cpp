/*
 * Checks which buttons can take the focus and where each move leads from them. The fixture lays
 * out the buttons, FocusableButtons collects the eligible ones from the canvas, and MoveFocus
 * picks a target from that list.
 */
#include "engine/ui/focus_navigation.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "ui_test_support.hpp"

namespace tv {
namespace {

// A 3 x 2 grid of buttons (a b c over d e f) with an inactive and a non-interactable one
class FocusNavigationTest : public testing::UiFixture {
 protected:
  FocusNavigationTest() {
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; ++i) {
      // Columns start at x 100, 400 and 700. y grows upward, so the first three buttons, at 600,
      // form the upper row, and Up from e (index 4) reaches b (index 1).
      float x = 100 + 300 * static_cast<float>(i % 3), y = i < 3 ? 600 : 300;
      buttons[i] = Box(names[i], canvasElement, {x, y, 200, 100})->AddComponent<Button>();
    }
    Box("hidden", canvasElement, {100, 900, 200, 100})->AddComponent<Button>();
    // The lookup finds active elements, so it has to come before the element is switched off.
    engine.FindActiveElement("hidden")->SetActive(false);
    // Lies to the right of c in the same row, so Right from c would land here if non-interactable
    // buttons were listed.
    Box("locked", canvasElement, {1000, 600, 200, 100})->AddComponent<Button>()->interactable = false;
  }
  Button* buttons[6] = {};
};

TEST_F(FocusNavigationTest, OnlyShownInteractableButtonsInTreeOrder) {
  std::vector<Button*> list = FocusableButtons(*canvasElement);
  EXPECT_EQ(list, std::vector<Button*>(std::begin(buttons), std::end(buttons)));
}

TEST_F(FocusNavigationTest, ArrowsGoToTheNearestButtonThatWayAndStopAtTheEdge) {
  std::vector<Button*> list = FocusableButtons(*canvasElement);
  // from and to index the buttons array. Arrows stay put at an edge, while Next and Previous
  // follow list order and wrap: f goes on to a, and a goes back to f.
  struct Case {
    int from;
    FocusMove move;
    int to;
  } cases[] = {
      {0, FocusMove::Right, 1}, {1, FocusMove::Right, 2}, {2, FocusMove::Right, 2},  // edge: stays
      {4, FocusMove::Up, 1},    {1, FocusMove::Down, 4},  {3, FocusMove::Down, 3},
      {5, FocusMove::Left, 4},  {0, FocusMove::Left, 0},  {2, FocusMove::Next, 3},
      {5, FocusMove::Next, 0},  {0, FocusMove::Previous, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveFocus(list, buttons[c.from], c.move), buttons[c.to]) << "from " << c.from;
  }
}

TEST_F(FocusNavigationTest, WithoutAFocusEveryMoveTakesTheFirst) {
  std::vector<Button*> list = FocusableButtons(*canvasElement);
  EXPECT_EQ(MoveFocus(list, nullptr, FocusMove::Down), buttons[0]);
  // An empty list gives null even when a button is passed as the current focus.
  EXPECT_EQ(MoveFocus({}, buttons[0], FocusMove::Down), nullptr);
}

}  // namespace
}  // namespace tv
