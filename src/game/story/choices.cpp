// Choices: one button per choice under the choice container, built in code each time a
// choice line is shown (only the choices whose condition holds; copied from the scene's
// "ChoiceButtonTemplate" when it has one); taking one starts its target node.
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen {

void TovalenRovuvuDE::BuildChoices(const std::vector<VNChoice>& choices) {
  if (!choiceContainer) return;
  choiceContainer->SetActive(true);
  for (const VNChoice& choice : choices) {
    TextFill fill = ShownTextFill(nullptr);
    if (!playerNameInChoices) fill.nameToken = {};
    std::string shown = FillText(choice.text, fill).text;
    tv::Button* button = CreateChoiceButton(shown);
    std::string target = choice.targetNodeId;
    button->onClick.AddListener(*this, [target, shown](TovalenRovuvuDE& story) {
      story.AddPickedChoiceToHistory(shown);
      story.OnChoiceClicked(target);
    });
  }
}

std::vector<VNChoice> TovalenRovuvuDE::OfferedChoices(const std::vector<VNChoice>& choices) const {
  std::vector<VNChoice> offered;
  offered.reserve(choices.size());
  for (const VNChoice& choice : choices) {
    if (!choice.condition || choice.condition->Holds(variables)) offered.push_back(choice);
  }
  return offered;
}

tv::Button* TovalenRovuvuDE::CreateChoiceButton(const std::string& text) {
  // The scene's own look: a copy of its template, the first label showing the choice
  if (choiceButtonTemplate && choiceButtonTemplate->element()) {
    tv::Element* copy = engine().Duplicate(*choiceButtonTemplate->element());
    copy->SetName("Choice_" + text);
    copy->SetParent(choiceContainer);
    copy->SetActive(true);
    if (auto* label = copy->GetComponentInChildren<tv::Text>(true)) label->text = text;
    return copy->GetComponent<tv::Button>();
  }
  // Size and position are the container's business
  tv::Element* el = engine().CreateElement("Choice_" + text, choiceContainer);
  el->AddComponent<tv::Image>()->color = tv::Color{1, 1, 1, 0.92f};
  auto* button = el->AddComponent<tv::Button>();

  tv::Element* labelEl = engine().CreateElement("Text", el);
  labelEl->rect.anchorMin = {0, 0};
  labelEl->rect.anchorMax = {1, 1};
  labelEl->rect.offsetMin = {0, 0};
  labelEl->rect.offsetMax = {0, 0};
  auto* label = labelEl->AddComponent<tv::Text>();
  label->font = CreateBestChineseFont();
  label->text = text;  // the player-name placeholder stays as written
  label->fontSize = 26;
  label->alignment = tv::TextAnchor::MiddleCenter;
  label->color = tv::Color::Black();
  return button;
}

void TovalenRovuvuDE::ClearChoices() {
  if (!choiceContainer) return;
  const auto& children = choiceContainer->children();
  for (std::size_t i = children.size(); i-- > 0;) engine().Destroy(children[i]);
  choiceContainer->SetActive(false);
}

void TovalenRovuvuDE::OnChoiceClicked(const std::string& targetNodeId) {
  if (TakeRolledBackChoice(targetNodeId)) return;
  if (choiceContainer) choiceContainer->SetActive(false);
  std::string target = targetNodeId;  // the button holding the handler goes with the next line
  StartNode(target);
}

bool TovalenRovuvuDE::ChoicesWaitingForPick() const {
  // Without a container there are no buttons to pick: the line can only be passed
  if (!choicesWaitForPick || !choiceContainer || !currentNode) return false;
  if (currentLineIndex < 0 || currentLineIndex >= static_cast<int>(currentNode->lines.size())) return false;
  // A choice line whose conditions all fail shows as a plain line and is passed as one
  return !OfferedChoices(currentNode->lines[static_cast<std::size_t>(currentLineIndex)].choices).empty();
}

}  // namespace tovalen
