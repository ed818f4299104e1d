/*
 * Looks through a loaded story's references for the parts without which a screen stays empty, and
 * words each gap as a sentence. Element names come from the UI table, so the messages name what
 * the game itself looks for. An empty list means none of these gaps was found.
 */
#include "app/session/scene_check.hpp"

#include "engine/core/element.hpp"
#include "game/shell/ui_table.hpp"

namespace tovalen::app {

namespace {

using S = TovalenRovuvuDE;

// An element name in quotes, as the UI table has it
std::string Quoted(const char* name) { return std::string("\"") + name + "\""; }

// Searches every depth below root for an exact name; root itself is not compared.
bool HasDescendant(const tv::Element& root, const std::string& name) {
  for (const tv::Element* child : root.children()) {
    if (child->name() == name || HasDescendant(*child, name)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> ScreensShowingNothing(const TovalenRovuvuDE& story) {
  std::vector<std::string> problems;
  if (!story.canvas) {
    // Without a canvas the other gaps make no difference, so this one is reported alone.
    problems.push_back("the scene has no active Canvas: no screen is drawn and the window stays empty");
    return problems;
  }
  const std::string menu = Quoted(UiElementName(&S::menuRoot));
  const std::string game = Quoted(UiElementName(&S::gameRoot));
  // One sentence stands for both roots here; going on would report the same empty window twice.
  if (!story.menuRoot && !story.gameRoot) {
    problems.push_back("the scene has neither a main menu root (" + menu + ") nor a game root (" + game +
                       "): after the privacy panel the window stays empty");
    return problems;
  }
  if (!story.menuRoot) {
    problems.push_back("the scene has no main menu root (" + menu +
                       "): the menu screen is empty and nothing starts the story");
  } else if (!HasDescendant(*story.menuRoot, "Button_Start")) {
    problems.push_back("the main menu (" + menu + ") has no \"Button_Start\": nothing starts a new game");
  }
  if (!story.gameRoot) {
    // The label is checked only under an existing game root. A scene lacking the menu root and the
    // label gets two sentences, one from each chain.
    problems.push_back("the scene has no game root (" + game + "): the story's lines have no screen to show on");
  } else if (!story.bodyText) {
    problems.push_back("the game root has no " + Quoted(UiElementName(&S::bodyText)) +
                       " label: the story's lines are not shown");
  }
  return problems;
}

}  // namespace tovalen::app
