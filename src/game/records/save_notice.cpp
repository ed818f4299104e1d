// Notices: a short line over every screen for a few seconds, one at a time. About the
// player's records: when a save could not be committed, so a save is never taken for done
// when it was not (the store keeps the change pending and tries again with the next save
// and at quit), when a save could not be resumed where it was made, and a quick save's.
#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

// Long enough to read while the story goes on; every further failure shows it afresh
constexpr float NoticeSeconds = 3.5f;
// How often a commit on the store's writer thread is looked at until it is done: a few
// frames, well under the time a commit takes to sync on a slow disk
constexpr float CommitWatchSeconds = 0.03f;

std::string_view Reason(tv::PrefStore::SaveProblem problem) {
  switch (problem) {
    case tv::PrefStore::SaveProblem::NoSpace:
      return "存储空间不足";
    case tv::PrefStore::SaveProblem::NoAccess:
      return "没有写入存档的权限";
    case tv::PrefStore::SaveProblem::Busy:
      return "存档正被另一个程序占用";
    case tv::PrefStore::SaveProblem::IoError:
    case tv::PrefStore::SaveProblem::None:
      return "读写存储时出错";
  }
  return "读写存储时出错";
}

}  // namespace

std::string TovalenRovuvuDE::SaveFailedNoticeText(tv::PrefStore::SaveProblem problem) {
  return "存档失败：" + std::string(Reason(problem));
}

void TovalenRovuvuDE::CommitPrefs(tv::PrefStore& prefs) {
  if (!prefs.Save()) ShowSaveFailedNotice(prefs.lastSaveProblem());
  if (prefs.commitsInFlight() && !watchingCommits) {
    watchingCommits = true;
    StartRoutine(WatchStoreCommits());
  }
}

// A routine, so the loop wakes for it while the game idles: a failure shows without
// waiting for the next line
tv::Routine TovalenRovuvuDE::WatchStoreCommits() {
  tv::PrefStore* prefs = engine().prefs;
  while (prefs && prefs->commitsInFlight()) co_await tv::WaitForRealSeconds{CommitWatchSeconds};
  watchingCommits = false;
  if (prefs && !prefs->PollCommits()) ShowSaveFailedNotice(prefs->lastSaveProblem());
}

void TovalenRovuvuDE::ShowSaveFailedNotice(tv::PrefStore::SaveProblem problem) {
  ShowRecordNotice(SaveFailedNoticeText(problem));
}

void TovalenRovuvuDE::ShowRecordNotice(const std::string& text) {
  ShowNotice("RecordNotice", text, {0.55f, 0.08f, 0.08f, 0.92f});
}

void TovalenRovuvuDE::ShowNotice(const std::string& name, const std::string& text, tv::Color color) {
  if (!canvas) canvas = engine().FindActiveComponent<tv::Canvas>();
  if (!canvas) return;
  if (!recordNotice || !recordNoticeLabel) {
    if (recordNotice) engine().Destroy(recordNotice);  // its label is gone: built anew
    tv::Element* root = CreateUIObject(name, canvas->element());
    StretchRect(&root->rect, {0.2f, 0.05f}, {0.8f, 0.13f}, {0, 0}, {0, 0});
    root->AddComponent<tv::Image>()->raycastTarget = false;  // taps go on to the game
    recordNoticeLabel =
        CreateText(name + "Text", root, CreateBestChineseFont(), 30, tv::TextAnchor::MiddleCenter, {1, 1, 1, 1});
    recordNoticeLabel->raycastTarget = false;
    StretchRect(&recordNoticeLabel->element()->rect, {0.03f, 0}, {0.97f, 1}, {0, 0}, {0, 0});
    recordNotice = root;
  }
  // One notice at a time, named for what it says
  recordNotice->SetName(name);
  recordNoticeLabel->element()->SetName(name + "Text");
  if (auto* background = recordNotice->GetComponent<tv::Image>()) background->color = color;
  recordNoticeLabel->text = text;
  // Above every screen and panel, including those opened since it was built
  recordNotice->SetSiblingIndex(static_cast<int>(canvas->element()->children().size()) - 1);
  recordNotice->SetActive(true);
  if (recordNoticeRoutine) StopRoutine(recordNoticeRoutine);
  recordNoticeRoutine = StartRoutine(HideRecordNoticeLater());
}

tv::Routine TovalenRovuvuDE::HideRecordNoticeLater() {
  co_await tv::WaitForRealSeconds{NoticeSeconds};
  if (recordNotice) recordNotice->SetActive(false);
}

}  // namespace tovalen
