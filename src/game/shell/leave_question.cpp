// Leaving the game (askBeforeLeaving): the automatic save is written after every line, so
// going to the main menu (Escape, "Button_Menu") or closing the window loses nothing, and
// the game says so instead of asking. Only where progress would be lost (the automatic
// save is kept damaged for recovery, or the last save could not be committed) it asks
// first: "返回标题画面？未保存的进度会丢失" or, for closing, "退出游戏？未保存的进度会丢失".
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr tv::Color NoticeColor{0.10f, 0.13f, 0.21f, 0.92f};
constexpr const char* SafeNotice = "进度已自动保存，可从「继续游戏」接着玩";

}  // namespace

bool TovalenRovuvuDE::ProgressAtRisk() {
  if (inMenu || !currentNode) return false;
  tv::PrefStore* prefs = engine().prefs;
  // A commit still on the store's writer thread may yet fail: its outcome decides
  if (prefs) prefs->Flush();
  return keepDamagedAutoSave || (prefs && prefs->hasUnsavedChanges());
}

void TovalenRovuvuDE::LeaveToMainMenu() {
  if (!askBeforeLeaving || inMenu) {
    ShowMainMenu();
    return;
  }
  if (ProgressAtRisk()) {
    OpenLeaveQuestion(false);
    return;
  }
  ShowMainMenu();
  ShowNotice("LeaveNotice", SafeNotice, NoticeColor);
}

bool TovalenRovuvuDE::AskBeforeClosing() {
  // A second close while the question is up closes
  if (!askBeforeLeaving || LeaveQuestionOpen() || !ProgressAtRisk()) return false;
  OpenLeaveQuestion(true);
  return true;
}

bool TovalenRovuvuDE::LeaveQuestionOpen() const { return comfort.leaveQuestion && comfort.leaveQuestion->activeSelf(); }

void TovalenRovuvuDE::OpenLeaveQuestion(bool quit) {
  if (!canvas) canvas = engine().FindActiveComponent<tv::Canvas>();
  if (!canvas) return;
  if (!comfort.leaveQuestion) {
    std::shared_ptr<tv::Font> font = CreateBestChineseFont();
    tv::Element* root = CreateUIObject("LeaveQuestion", canvas->element());
    StretchRect(&root->rect, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root->AddComponent<tv::Image>()->color = {0.01f, 0.02f, 0.05f, 0.66f};  // takes the taps around it
    tv::Element* panel = CreateUIObject("LeaveQuestionPanel", root);
    StretchRect(&panel->rect, {0.3f, 0.34f}, {0.7f, 0.66f}, {0, 0}, {0, 0});
    panel->AddComponent<tv::Image>()->color = {0.08f, 0.10f, 0.16f, 0.98f};
    comfort.leaveMessage = CreateText("LeaveQuestionText", panel, font, 40, tv::TextAnchor::MiddleCenter, {0.97f, 0.94f, 0.88f, 1});
    StretchRect(&comfort.leaveMessage->element()->rect, {0.06f, 0.45f}, {0.94f, 0.92f}, {0, 0}, {0, 0});
    tv::Button* no = CreateButton("Button_Leave_No", panel, font, "取消", {0.17f, 0.21f, 0.32f, 1});
    StretchRect(&no->element()->rect, {0.08f, 0.1f}, {0.46f, 0.36f}, {0, 0}, {0, 0});
    tv::Button* yes = CreateButton("Button_Leave_Yes", panel, font, "确定", {0.55f, 0.27f, 0.09f, 1});
    StretchRect(&yes->element()->rect, {0.54f, 0.1f}, {0.92f, 0.36f}, {0, 0}, {0, 0});
    for (tv::Button* b : {no, yes}) {
      if (auto* label = b->element()->GetComponentInChildren<tv::Text>(true)) label->fontSize = 38;
    }
    BindButton(no, &TovalenRovuvuDE::CloseLeaveQuestion);
    BindButton(yes, &TovalenRovuvuDE::ConfirmLeave);
    comfort.leaveQuestion = root;
  }
  comfort.leaveQuits = quit;
  if (comfort.leaveMessage) {
    comfort.leaveMessage->text = quit ? "退出游戏？未保存的进度会丢失" : "返回标题画面？未保存的进度会丢失";
  }
  comfort.leaveQuestion->SetSiblingIndex(static_cast<int>(canvas->element()->children().size()) - 1);
  comfort.leaveQuestion->SetActive(true);
}

void TovalenRovuvuDE::CloseLeaveQuestion() {
  if (comfort.leaveQuestion) comfort.leaveQuestion->SetActive(false);
}

void TovalenRovuvuDE::ConfirmLeave() {
  CloseLeaveQuestion();
  comfort.leaveQuits ? QuitGame() : ShowMainMenu();
}

}  // namespace tovalen
