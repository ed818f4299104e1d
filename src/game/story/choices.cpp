// Choices: one button per choice under the choice container, built in code each time a
// choice line is shown; taking one starts its target node.
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

void TovalenRovuvuDE::BuildChoices(const std::vector<VNChoice>& choices) {
  if (!choiceContainer) return;
  choiceContainer->SetActive(true);
  for (const VNChoice& choice : choices) {
    tv::Button* button = CreateChoiceButton(choice.text);
    std::string target = choice.targetNodeId;
    button->onClick.AddListener([this, target] { OnChoiceClicked(target); });
  }
}

tv::Button* TovalenRovuvuDE::CreateChoiceButton(const std::string& text) {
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
  label->text = text;  // as written: the player-name placeholder stays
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
  if (choiceContainer) choiceContainer->SetActive(false);
  std::string target = targetNodeId;  // the button holding the handler goes with the next line
  StartNode(target);
}

}  // namespace tovalen
