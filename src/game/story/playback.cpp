// Line playback: starting nodes, showing lines with their stage changes, advancing,
// following a node's successor and ending the story.
#include "engine/core/engine.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen {
namespace {

constexpr const char* NarratorName = "旁白";
constexpr const char* ChoiceName = "选择";
constexpr const char* ChoicePrompt = "请选择接下来的行动。 ";
constexpr const char* EndMessage = "剧情已结束。";
constexpr const char* NothingToPlay = "没有可播放的剧情。";

// The word, in any letter case, ends music or ambience in ApplyLineVisuals, so no track can be
// played under that id.
bool IsStop(const std::string& id) { return tv::text::EqualsIgnoreCase(id, "stop"); }

}  // namespace

void TovalenRovuvuDE::StartNode(const std::string& nodeId) {
  if (!EnterNode(nodeId)) return;
  PlayOn(false);
}

// An empty or unknown id falls back to the node inserted first. On false the current node and line
// index are untouched, so callers must not go on playing.
bool TovalenRovuvuDE::EnterNode(const std::string& nodeId) {
  std::string id = nodeId;
  if ((id.empty() || !nodes.Contains(id)) && !nodes.empty()) id = nodes.First()->key;
  std::shared_ptr<VNNode> node = id.empty() ? nullptr : nodes.Share(id);
  if (!node) {
    if (bodyText) {
      bodyText->text = NothingToPlay;
      bodyText->visibleCharacters = -1;
    }
    return false;
  }
  TryShowTapTapInterstitialForNode(id);
  // The shared pointer keeps the node alive if the map is cleared or the key replaced; currentNode
  // is just a raw pointer into it, so the two must change together.
  currentNodeOwner = std::move(node);
  currentNode = currentNodeOwner.get();
  currentLineIndex = 0;
  ClearCharacters();
  return true;
}

// Runs the commands due at the current index, then shows the line there or moves on to another
// node, until a line is shown, the story ends or a node has to wait. `advanced` is true when
// Next() moved the index and false for a node just entered.
void TovalenRovuvuDE::PlayOn(bool advanced) {
  // A jump chain is bounded: a routing loop that never reaches a line would hang the game
  for (int steps = 0;; ++steps) {
    std::string target;
    // Commands come before the line count check, so those placed after the last line (beforeLine
    // equal to the count) still run and can jump away before nextNodeId is followed.
    const bool jumped = RunStoryCommands(target);
    if (!jumped) {
      const int lineCount = static_cast<int>(currentNode->lines.size());
      if (currentLineIndex < lineCount) {
        ShowCurrentLine();
        return;
      }
      // The node's end. A node without lines or commands waits for the next advance.
      if (!advanced && currentNode->commands.empty()) return;
      if (currentNode->nextNodeId.empty()) {
        EndStory();
        return;
      }
      target = currentNode->nextNodeId;
    }
    if (steps >= MaxStorySteps) {
      engine().log.Warning("story: more than " + std::to_string(MaxStorySteps) + " jumps in node " +
                           currentNode->nodeId + " without a line to show; the story ends here");
      EndStory();
      return;
    }
    if (!EnterNode(target)) return;
    // The new node has not been advanced through yet: without this reset, an empty node reached
    // from Next() would be passed at once instead of waiting.
    advanced = false;
  }
}

bool TovalenRovuvuDE::RunStoryCommands(std::string& jumpTarget) {
  // Held by value: the commands belong to the node, which a jump replaces
  std::shared_ptr<VNNode> keep = currentNodeOwner;
  const auto before = static_cast<std::uint32_t>(currentLineIndex);
  for (const VNNodeCommand& command : currentNode->commands) {
    // Commands must be ascending by beforeLine, or the break below would miss some. With commands
    // at 0, 2, 2 and 5 and the index at 2, the first is skipped, the two middle ones run and the
    // last ends the loop.
    if (command.beforeLine < before) continue;
    if (command.beforeLine > before) break;
    switch (command.kind) {
      case VNNodeCommand::Kind::Set:
        ApplySet(command.set, variables);
        if (IsPersistentVariable(command.set.name)) persistentVariablesChanged = true;
        break;
      case VNNodeCommand::Kind::Jump:
        jumpTarget = command.targetNodeId;
        // The first jump taken wins: Set commands ahead of it have already changed the variables,
        // and the commands after it do not run.
        return true;
      case VNNodeCommand::Kind::If:
        if (command.condition.Holds(variables)) {
          jumpTarget = command.targetNodeId;
          return true;
        }
        break;
    }
  }
  return false;
}

void TovalenRovuvuDE::EndStory() {
  Save(AutoSaveKey);
  if (playEndingAfterStory) {
    ShowEnding();
  } else {
    if (nameText) nameText->text.clear();
    SetBodyText(EndMessage);
  }
}

void TovalenRovuvuDE::ShowCurrentLine() {
  if (!currentNode || currentLineIndex < 0 || currentLineIndex >= static_cast<int>(currentNode->lines.size())) return;
  // Held by value: a choice handler or a reload may replace the node while the line plays
  std::shared_ptr<VNNode> keep = currentNodeOwner;
  const VNLine& line = currentNode->lines[static_cast<std::size_t>(currentLineIndex)];
  // Unread text stops skip mode before anything of the line is shown: it plays as usual
  if (skipMode && skipSeenOnly && !IsLineSeen(line)) SetSkip(false);

  PreloadNextLinePictures();
  ApplyLineVisuals(line);
  // BuildChoices only adds buttons, so those of the previous line have to go first.
  ClearChoices();
  std::vector<VNChoice> offered = OfferedChoices(line.choices);
  if (offered.empty()) {
    std::string speaker = ShownText(line.speakerName);
    std::string body = ShownText(line.text);
    std::string shownName = speaker.empty() ? NarratorName : speaker;
    if (nameText) nameText->text = shownName;
    SetBodyText(body);
    AddHistory(shownName, body);
  } else {
    // With choices on offer, the line's own speaker and text are not shown and nothing is added to
    // the history.
    if (nameText) nameText->text = ChoiceName;
    SetBodyText(ChoicePrompt);
    BuildChoices(offered);
  }
  // The seen mark goes to storage in the autosave's commit
  if (skipSeenOnly) RecordSeenLine(line);
  Save(AutoSaveKey);
  // AutoOnce advances a single time, so each line shown starts it anew, after SetBodyText so that
  // it can wait for the typing to end.
  if (autoPlay) RestartAuto();
}

void TovalenRovuvuDE::ApplyLineVisuals(const VNLine& line) {
  // Clearing comes first so that the character shown further down for this same line stays. An
  // empty id below leaves its background, music or ambience as it was.
  if (line.clearCharacters) ClearCharacters();
  if (!line.backgroundId.empty()) {
    currentBgId = line.backgroundId;
    ShowBackground(line.backgroundId);
    ApplySceneMusicForBackground(line.backgroundId);
  }
  // Handled after the background's scene music, so a line naming both gets its own track, or
  // silence with "stop".
  if (!line.bgmId.empty()) {
    if (IsStop(line.bgmId)) {
      StopBgm();
    } else {
      PlayBgm(line.bgmId);
    }
  }
  if (!line.ambId.empty()) {
    if (IsStop(line.ambId)) {
      StopAmbience();
    } else {
      PlayAmbience(line.ambId);
    }
  }
  if (!line.sfxId.empty()) PlaySfx(line.sfxId);
  if (!line.speakerId.empty()) ShowCharacter(line.speakerId, line.position, line.expression);
  // The previous line's voice ends here even when this line has none.
  StopVoice();
  if (!line.voiceId.empty() && !skipMode) PlayVoice(line.voiceId);
}

void TovalenRovuvuDE::SetBodyText(const std::string& text) {
  if (!bodyText) return;
  // A routine still typing the old text would go on working on the same label, so it is stopped
  // before either path sets the new one.
  if (typingRoutine) {
    StopRoutine(typingRoutine);
    typingRoutine = {};
  }
  if (!useTypewriter || skipMode) {
    bodyText->text = text;
    bodyText->visibleCharacters = -1;
    typingText = text;
    isTyping = false;
    return;
  }
  typingText = text;
  typingRoutine = StartRoutine(TypeText(text));
}

std::string TovalenRovuvuDE::ShownText(const std::string& s) const {
  return InterpolateVariables(ReplacePlayerName(s), variables);
}

// One pass from left to right. The search resumes behind the token in the source text, so a player
// name that contains the token is not replaced again.
std::string TovalenRovuvuDE::ReplacePlayerName(const std::string& s) const {
  // An empty token would match everywhere; the text is left as written
  if (!replacePlayerName || s.empty() || playerNameToken.empty()) return s;
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  for (;;) {
    std::size_t hit = s.find(playerNameToken, pos);
    if (hit == std::string::npos) break;
    out.append(s, pos, hit - pos);
    out += playerName;
    pos = hit + playerNameToken.size();
  }
  out.append(s, pos, std::string::npos);
  return out;
}

// While a line is typing, the first call only completes it and the next one advances. The choice
// check comes after that, so a choice prompt can be completed too, but the index then stays until
// a button is picked.
void TovalenRovuvuDE::Next() {
  if (!currentNode || AnyOverlayOpen()) return;
  if (isTyping) {
    FinishTypingImmediately();
    return;
  }
  if (ChoicesWaitingForPick()) return;
  StopVoice();
  ++currentLineIndex;
  PlayOn(true);
}

}  // namespace tovalen
