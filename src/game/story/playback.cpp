// Line playback: starting nodes, showing lines with their stage changes, advancing,
// following a node's successor and ending the story.
#include "engine/core/engine.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen {
namespace {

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
  // A node entered from outside (a choice, a load, a new game) ends a running @WAIT
  if (storyWaiting) {
    storyWaiting = false;
    if (waitRoutine) StopRoutine(waitRoutine);
    waitRoutine = {};
  }
  currentNodeOwner = std::move(node);
  currentNode = currentNodeOwner.get();
  currentLineIndex = 0;
  resumeCommand = -1;
  if (!keepPortraitsAcrossNodes) ClearCharacters();
  return true;
}

void TovalenRovuvuDE::PlayOn(bool advanced) {
  // A jump chain is bounded: a routing loop that never reaches a line would hang the game
  for (int steps = 0;; ++steps) {
    std::string target;
    StoryStep step = RunStoryCommands(target);
    if (step == StoryStep::Hold) return;
    if (step == StoryStep::Line) {
      const int lineCount = static_cast<int>(currentNode->lines.size());
      if (currentLineIndex < lineCount) {
        ShowCurrentLine();
        return;
      }
      // The node's end. A node without lines or commands waits for the next advance.
      if (!advanced && currentNode->commands.empty()) return;
      if (!currentNode->nextNodeId.empty()) {
        target = currentNode->nextNodeId;
        step = StoryStep::Jump;
      } else if (ReturnFromCall()) {
        // A called node that ends without a successor returns to its caller
        step = StoryStep::Moved;
      } else {
        EndStory();
        return;
      }
    }
    if (steps >= MaxStorySteps) {
      engine().log.Warning("story: more than " + std::to_string(MaxStorySteps) + " jumps in node " +
                           currentNode->nodeId + " without a line to show; the story ends here");
      EndStory();
      return;
    }
    if (step != StoryStep::Moved && !EnterNode(target)) return;
    advanced = false;
  }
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
  if (HoldLineForPictures(line)) return;
  // Unread text stops skip mode before anything of the line is shown: it plays as usual
  currentLineUnread = skipSeenOnly && !IsLineSeen(line);
  if (skipMode && currentLineUnread) SetSkip(false);

  PreloadNextLinePictures();
  PlayStreamedMusicOnArrival(line);
  ApplyLineVisuals(line);
  // A line is read in the box: @WINDOW hide lasts until here (a background transition's
  // hold runs out by itself)
  if (textBoxHidden && !textBoxRoutine) SetTextBoxShown(true);
  ShowLineTexts(line, true);
  // The seen mark goes to storage in the autosave's commit
  if (skipSeenOnly) RecordSeenLine(line);
  Save(AutoSaveKey);
  AfterLineShown();
  if (autoPlay) RestartAuto();
}

void TovalenRovuvuDE::ShowLineTexts(const VNLine& line, bool entering) {
  ClearChoices();
  std::vector<VNChoice> offered = TranslatedOfferedChoices(line);
  const bool caption = !offered.empty() && choiceLineShowsItsText && !line.text.empty();
  if (offered.empty() || caption) {
    const CharacterEntry* character = line.speakerName.empty() ? nullptr : FindCharacter(line.speakerName);
    std::string speaker = ShownText(TranslatedSpeakerName(
        line, character && !character->displayName.empty() ? character->displayName : line.speakerName));
    // The player's name and {NAME} values go into the translation as into the source
    FilledText filled = FillText(TranslatedLineText(line), ShownTextFill(bodyText));
    if (filled.cut && entering) {
      engine().log.Warning("story: line " + std::to_string(currentLineIndex + 1) + " of node " + currentNode->nodeId +
                           " is over " + std::to_string(MaxShownTextBytes) +
                           " bytes once its {NAME} values and the player's name are filled in; shown cut there");
    }
    std::string body = std::move(filled.text);
    std::string shownName = speaker.empty() ? narratorName : speaker;
    ShowSpeakerName(line, shownName);
    ShowBodyText(body, entering);
    // The history keeps the narrator's word even where the plate hides
    if (entering) AddHistory(shownName.empty() ? std::string("旁白") : shownName, body);
    if (caption) BuildChoices(offered);
  } else {
    ShowSpeakerName(VNLine{}, choiceName);
    ShowBodyText(choicePrompt, entering);
    BuildChoices(offered);
  }
}

void TovalenRovuvuDE::ShowBodyText(const std::string& text, bool typed) {
  if (typed) {
    SetBodyText(text);
    return;
  }
  // Shown again (another language): whole, where typing had got to or not
  if (typingRoutine) {
    StopRoutine(typingRoutine);
    typingRoutine = {};
  }
  typingText = text;
  isTyping = false;
  if (!bodyText) return;
  bodyText->text = text;
  bodyText->visibleCharacters = -1;
}

void TovalenRovuvuDE::ApplyLineVisuals(const VNLine& line) {
  ApplyStageChanges(LineStage::Of(line));
  ShowLinePortrait(line);
  StopVoice();
  if (!line.voiceId.empty() && !skipMode) PlayVoice(line.voiceId);
}

void TovalenRovuvuDE::ApplyStageChanges(const LineStage& line) {
  if (line.clearCharacters) {
    // "@CLEAR" beside "@BG … with …" goes with the background, as a scene change does
    const bool withBackground = line.clearTransition.kind == StageTransition::Kind::Default &&
                                !line.backgroundId.empty() &&
                                line.backgroundTransition.kind != StageTransition::Kind::Default;
    const StageTransition& clear = withBackground ? line.backgroundTransition : line.clearTransition;
    for (std::size_t slot = 0; slot < 3; ++slot) RequestPortraitTransition(slot, clear);
    ClearCharacters();
  }
  if (!line.backgroundId.empty()) {
    currentBgId = line.backgroundId;
    RequestBackgroundTransition(line.backgroundTransition);
    ShowBackground(line.backgroundId);
    ApplySceneMusicForBackground(line.backgroundId);
    if (hideTextBoxDuringBackgroundTransitions) HideTextBoxForTransition(line.backgroundTransition);
  }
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
  for (const PortraitChange& change : line.portraits) ApplyPortraitChange(change);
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

TextFill TovalenRovuvuDE::ShownTextFill(const tv::Text* label) const {
  TextFill fill;
  fill.variables = &variables;
  fill.richText = !label || label->supportRichText;
  // An empty token would match everywhere; the text is left as written
  if (replacePlayerName && !playerNameToken.empty()) {
    fill.nameToken = playerNameToken;
    fill.playerName = playerName;
  }
  return fill;
}

std::string TovalenRovuvuDE::ShownText(const std::string& s) const { return FillText(s, ShownTextFill(nameText)).text; }

void TovalenRovuvuDE::Next() {
  if (!currentNode || AnyOverlayOpen()) return;
  if (storyWaiting) {
    EndStoryWait();
    return;
  }
  // A tap while the box waits out a background transition shows it at once
  if (textBoxRoutine) {
    ShowTextBoxAfterTransition();
    return;
  }
  if (isTyping) {
    FinishTypingImmediately();
    return;
  }
  if (RollForward()) return;  // a line stepped back to: the next one as it was, past a pick too
  if (ChoicesWaitingForPick()) return;
  StopVoice();
  ++currentLineIndex;
  PlayOn(true);
}

}  // namespace tovalen
