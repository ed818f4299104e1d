// Rollback (enableRollback): stepping back through the lines shown and replaying them.
// Nothing here writes a save: the automatic save keeps the newest line until the player
// advances past it, and a pick made again at a rolled-back choice plays on as usual.
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

ImageLook LookOf(const tv::Image* image) {
  if (!image) return {};
  return {image->element()->activeSelf(), image->sprite, image->color, image->preserveAspect};
}

void Apply(tv::Image* image, const ImageLook& look) {
  if (!image) return;
  image->sprite = look.sprite;
  image->color = look.color;
  image->preserveAspect = look.preserveAspect;
  image->element()->SetActive(look.active);
}

}  // namespace

void TovalenRovuvuDE::RecordRollbackPoint() {
  if (!enableRollback || !currentNode || restoringSave) return;
  RollbackLog& log = rollback;
  // A line shown anew while rolled back: what came after it is forgotten
  if (log.rolledBack()) log.points.erase(log.points.begin() + log.position + 1, log.points.end());
  RollbackPoint p;
  p.node = currentNodeOwner;
  p.lineIndex = currentLineIndex;
  p.variables = variables;
  p.playerName = playerName;
  p.bgId = currentBgId;
  p.bgmId = currentBgmId;
  p.ambId = currentAmbId;
  p.background = LookOf(backgroundImage);
  p.portraits = {LookOf(leftPortrait), LookOf(centerPortrait), LookOf(rightPortrait)};
  p.slotCharacters = slotCharacters;
  p.slotExpressions = slotExpressions;
  p.callStack = callStack;
  p.endingTitle = endingTitle;
  p.shownName = nameText ? nameText->text : std::string();
  p.nameColor = nameText ? nameText->color : tv::Color{};
  p.namePlateHidden = namePlateHidden;
  p.shownBody = typingText;
  const VNLine line = currentNode->lines[static_cast<std::size_t>(currentLineIndex)];
  p.choices = OfferedChoices(line.choices);
  log.points.push_back(std::move(p));
  const auto limit = static_cast<std::size_t>(std::clamp(rollbackLineCount, 1, MaxRollbackLines) + 1);
  while (log.points.size() > limit) log.points.pop_front();
  log.position = static_cast<int>(log.points.size()) - 1;
}

bool TovalenRovuvuDE::RollBack() {
  if (!enableRollback || rollback.position <= 0 || !currentNode) return false;
  // Stepping back stops the modes; replaying forward may skip or run automatically
  SetSkip(false);
  SetAuto(false);
  ShowRollbackPoint(rollback.position - 1);
  return true;
}

bool TovalenRovuvuDE::RollForward() {
  if (!rollback.rolledBack()) return false;
  ShowRollbackPoint(rollback.position + 1);
  return true;
}

bool TovalenRovuvuDE::TakeRolledBackChoice(const std::string& targetNodeId) {
  if (!rollback.rolledBack()) {
    if (rollback.position >= 0) rollback.points[static_cast<std::size_t>(rollback.position)].picked = targetNodeId;
    return false;
  }
  RollbackPoint& here = rollback.points[static_cast<std::size_t>(rollback.position)];
  // The pick made before, where picks are fixed: the lines after it replay
  if (rollbackFixesChoices && here.picked == targetNodeId) return RollForward();
  here.picked = targetNodeId;  // a new pick: the lines it plays replace the later ones
  return false;
}

void TovalenRovuvuDE::ShowRollbackPoint(int index) {
  const RollbackPoint p = rollback.points[static_cast<std::size_t>(index)];
  StopVoice();
  if (typingRoutine) {
    StopRoutine(typingRoutine);
    typingRoutine = {};
  }
  isTyping = false;

  currentNodeOwner = p.node;
  currentNode = currentNodeOwner.get();
  currentLineIndex = p.lineIndex;
  variables = p.variables;
  playerName = p.playerName;
  currentBgId = p.bgId;
  Apply(backgroundImage, p.background);
  Apply(leftPortrait, p.portraits[0]);
  Apply(centerPortrait, p.portraits[1]);
  Apply(rightPortrait, p.portraits[2]);
  slotCharacters = p.slotCharacters;
  slotExpressions = p.slotExpressions;
  callStack = p.callStack;
  endingTitle = p.endingTitle;
  if (p.bgmId != currentBgmId) p.bgmId.empty() ? StopBgm() : PlayBgm(p.bgmId);
  if (p.ambId != currentAmbId) p.ambId.empty() ? StopAmbience() : PlayAmbience(p.ambId);

  ClearChoices();
  if (!p.choices.empty()) {
    BuildChoices(p.choices);
    // Where picks are fixed only the pick made can be taken again
    const bool fixed = rollbackFixesChoices && !p.picked.empty() && index + 1 < static_cast<int>(rollback.points.size());
    if (fixed && choiceContainer) {
      const auto& buttons = choiceContainer->children();
      for (std::size_t i = 0; i < buttons.size() && i < p.choices.size(); ++i) {
        if (auto* button = buttons[i]->GetComponent<tv::Button>()) {
          button->interactable = p.choices[i].targetNodeId == p.picked;
        }
      }
    }
  }
  if (nameText) {
    // The plate hides and shows as the line's own name did
    VNLine speaker;
    ShowSpeakerName(speaker, p.shownName);
    nameText->color = p.nameColor;
  }
  typingText = p.shownBody;
  if (bodyText) {
    bodyText->text = p.shownBody;
    bodyText->visibleCharacters = -1;
  }
  rollback.position = index;
  ReadLineAloud();
  if (autoPlay) RestartAuto();
}

}  // namespace tovalen
