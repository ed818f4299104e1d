// The commands that run where they stand in a node: variables and jumps, @CALL and
// @RETURN, @IF blocks, @WAIT, @WINDOW, @ENDING and the stage changes moved before them.
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/routine/routine.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

TovalenRovuvuDE::StoryStep TovalenRovuvuDE::RunStoryCommands(std::string& jumpTarget) {
  // Held by value: the commands belong to the node, which a jump replaces
  std::shared_ptr<VNNode> keep = currentNodeOwner;
  const std::vector<VNNodeCommand>& commands = currentNode->commands;
  const auto line = static_cast<std::uint32_t>(currentLineIndex);
  std::size_t i = 0;
  if (resumeCommand >= 0) {
    i = static_cast<std::size_t>(resumeCommand);
  } else {
    i = static_cast<std::size_t>(
        std::lower_bound(commands.begin(), commands.end(), line,
                         [](const VNNodeCommand& c, std::uint32_t l) { return c.beforeLine < l; }) -
        commands.begin());
  }
  resumeCommand = -1;
  for (; i < commands.size() && commands[i].beforeLine <= line; ++i) {
    const VNNodeCommand& command = commands[i];
    if (command.beforeLine < line) continue;
    switch (command.kind) {
      case VNNodeCommand::Kind::Set:
        ApplySet(command.set, variables);
        if (IsPersistentVariable(command.set.name)) persistentVariablesChanged = true;
        break;
      case VNNodeCommand::Kind::Jump:
        jumpTarget = command.targetNodeId;
        return StoryStep::Jump;
      case VNNodeCommand::Kind::If:
        if (command.condition.Holds(variables)) {
          jumpTarget = command.targetNodeId;
          return StoryStep::Jump;
        }
        break;
      case VNNodeCommand::Kind::Stage:
        ApplyStageChanges(command.stage);
        break;
      case VNNodeCommand::Kind::Wait:
        if (skipMode || !(command.seconds > 0)) break;
        resumeCommand = static_cast<int>(i + 1);
        StartStoryWait(command.seconds);
        return StoryStep::Hold;
      case VNNodeCommand::Kind::Window:
        SetTextBoxShown(command.show);
        break;
      case VNNodeCommand::Kind::Ending:
        endingTitle = command.targetNodeId;
        break;
      case VNNodeCommand::Kind::Call:
        if (callStack.size() >= MaxCallDepth) {
          engine().log.Warning("story: @CALL " + command.targetNodeId + " in node " + currentNode->nodeId + " past " +
                               std::to_string(MaxCallDepth) + " open calls is ignored");
          break;
        }
        callStack.push_back({currentNode->nodeId, currentLineIndex, static_cast<int>(i + 1)});
        jumpTarget = command.targetNodeId;
        return StoryStep::Call;
      case VNNodeCommand::Kind::Return:
        // A return with no open call does nothing (lint: return-outside-call)
        if (ReturnFromCall()) return StoryStep::Moved;
        break;
      case VNNodeCommand::Kind::Block:
        if (command.condition.Holds(variables)) break;
        [[fallthrough]];
      case VNNodeCommand::Kind::Else:
        // Past the block's edge: the lines in between are not shown
        if (command.blockLine == line && command.blockCommand == i + 1) break;
        currentLineIndex = static_cast<int>(command.blockLine);
        resumeCommand = static_cast<int>(command.blockCommand);
        return StoryStep::Moved;
    }
  }
  return StoryStep::Line;
}

bool TovalenRovuvuDE::ReturnFromCall() {
  if (callStack.empty()) return false;
  StoryCallFrame frame = std::move(callStack.back());
  callStack.pop_back();
  std::shared_ptr<VNNode> node = nodes.Contains(frame.nodeId) ? nodes.Share(frame.nodeId) : nullptr;
  if (!node) {
    // The caller's node is gone (a changed script): its id decides as a jump would
    if (!EnterNode(frame.nodeId)) return false;
    return true;
  }
  // Not a node start: no trigger, the portraits stay
  currentNodeOwner = std::move(node);
  currentNode = currentNodeOwner.get();
  const int lines = static_cast<int>(currentNode->lines.size());
  currentLineIndex = std::clamp(frame.lineIndex, 0, lines);
  resumeCommand = std::clamp(frame.commandIndex, 0, static_cast<int>(currentNode->commands.size()));
  return true;
}

void TovalenRovuvuDE::StartStoryWait(float seconds) {
  if (waitRoutine) StopRoutine(waitRoutine);
  storyWaiting = true;
  waitRoutine = StartRoutine(StoryWaitRoutine(seconds));
}

tv::Routine TovalenRovuvuDE::StoryWaitRoutine(float seconds) {
  co_await tv::WaitForSeconds{seconds};
  waitRoutine = {};
  EndStoryWait();
}

void TovalenRovuvuDE::EndStoryWait() {
  if (!storyWaiting) return;
  storyWaiting = false;
  if (waitRoutine) {
    StopRoutine(waitRoutine);
    waitRoutine = {};
  }
  if (currentNode) PlayOn(true);
}

tv::Element* TovalenRovuvuDE::TextBoxElement() {
  if (!bodyText) return nullptr;
  // The dialogue label's box: its parent, unless that is the game screen itself
  tv::Element* label = bodyText->element();
  tv::Element* parent = label->parent();
  if (parent && parent != gameRoot.get() && (!nameText || nameText->element() != parent)) return parent;
  return label;
}

void TovalenRovuvuDE::SetTextBoxShown(bool shown) {
  if (textBoxRoutine) {
    StopRoutine(textBoxRoutine);
    textBoxRoutine = {};
  }
  if (textBoxHidden == !shown) return;
  textBoxHidden = !shown;
  if (tv::Element* box = TextBoxElement()) box->SetActive(shown);
}

void TovalenRovuvuDE::HideTextBoxForTransition(const StageTransition& t) {
  float seconds = 0;
  switch (t.kind) {
    case StageTransition::Kind::Default:
      seconds = backgroundFadeSeconds;
      break;
    case StageTransition::Kind::Dissolve:
    case StageTransition::Kind::Fade:
      seconds = t.seconds;
      break;
    case StageTransition::Kind::Cut:
      break;
  }
  if (!(seconds > 0) || skipMode) return;
  SetTextBoxShown(false);
  textBoxRoutine = StartRoutine(ShowTextBoxAfter(seconds));
}

tv::Routine TovalenRovuvuDE::ShowTextBoxAfter(float seconds) {
  co_await tv::WaitForSeconds{seconds};
  textBoxRoutine = {};
  ShowTextBoxAfterTransition();
}

void TovalenRovuvuDE::ShowTextBoxAfterTransition() {
  SetTextBoxShown(true);
  // The line types from its start once it can be read
  if (useTypewriter && !skipMode) SetBodyText(typingText);
}

}  // namespace tovalen
