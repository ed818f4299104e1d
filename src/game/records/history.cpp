// The history log and its panel: entries appended by playback (and picked choices with
// historyRecordsChoices), pages rebuilt on every open and turn, the panel opening on the
// newest page scrolled to its newest entry, each turned page shown from its top.
#include <algorithm>

#include "engine/core/element.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/records/history_pages.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

constexpr const char* ChoiceEntrySpeaker = "选择";

// The scroll view holding the page text (if any) is fitted to the new text at once and
// moved to its top (1) or its bottom (0)
void ScrollPageTo(tv::Text* pageText, float vertical) {
  if (!pageText || !pageText->element()) return;
  for (tv::Element* e = pageText->element(); e; e = e->parent()) {
    auto* scroll = e->GetComponent<tv::ScrollRect>();
    if (!scroll || !scroll->content) continue;
    for (tv::Element* c = pageText->element(); c; c = c->parent()) {
      if (auto* fitter = c->GetComponent<tv::ContentSizeFitter>()) fitter->Fit();
      if (c == scroll->content) break;
    }
    scroll->SetNormalizedPosition({scroll->normalizedPosition().x, vertical});
    return;
  }
}

}  // namespace

void TovalenRovuvuDE::AddHistory(const std::string& speaker, const std::string& body) {
  if (body.empty()) return;
  history.push_back(HistoryEntry(speaker, body));
  if (static_cast<int>(history.size()) > HistoryCapacity) history.erase(history.begin());
}

void TovalenRovuvuDE::AddPickedChoiceToHistory(const std::string& shownText) {
  if (historyRecordsChoices) AddHistory(ChoiceEntrySpeaker, shownText);
}

void TovalenRovuvuDE::BuildHistoryPages() {
  historyPages = BuildHistoryPageTexts(history, historyItemsPerPage, historyCharsPerPage);
}

void TovalenRovuvuDE::OpenHistoryPanel() {
  AutoFindUIReferences();
  BuildHistoryPages();
  historyPage = std::max(static_cast<int>(historyPages.size()) - 1, 0);
  RefreshHistoryPanel();
  // The line just read is the newest entry: at the bottom of the newest page
  ScrollPageTo(historyText, 0);
  if (historyRoot) historyRoot->SetActive(true);
}

void TovalenRovuvuDE::NextHistoryPage() {
  BuildHistoryPages();
  historyPage = std::max(std::min(historyPage + 1, static_cast<int>(historyPages.size()) - 1), 0);
  RefreshHistoryPanel();
}

void TovalenRovuvuDE::PrevHistoryPage() {
  BuildHistoryPages();
  historyPage = std::max(historyPage - 1, 0);
  RefreshHistoryPanel();
}

void TovalenRovuvuDE::RefreshHistoryPanel() {
  BuildHistoryPages();
  const int count = std::max(static_cast<int>(historyPages.size()), 1);
  historyPage = std::clamp(historyPage, 0, count - 1);
  if (historyText) {
    historyText->text =
        historyPages.empty() ? std::string(HistoryEmptyText) : historyPages[static_cast<std::size_t>(historyPage)];
  }
  if (historyPageText) historyPageText->text = std::to_string(historyPage + 1) + " / " + std::to_string(count);
  if (historyPrevButton) historyPrevButton->interactable = historyPage > 0;
  if (historyNextButton) historyNextButton->interactable = historyPage < count - 1;
  ScrollPageTo(historyText, 1);
}

}  // namespace tovalen
