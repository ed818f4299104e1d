#include "engine/backend/text/line_break.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/unistr.h>

#include <memory>

namespace tv {
namespace {

// Building a line iterator loads rule data; one per thread is kept and re-targeted
icu::BreakIterator* LineIterator() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(icu::Locale("zh@lb=strict"), status));
    if (U_FAILURE(status)) it.reset();
    return it;
  }();
  return iterator.get();
}

// Without ICU data only line feeds break; never expected on a set-up machine
std::vector<BreakPoint> LineFeedsOnly(std::u16string_view text) {
  std::vector<BreakPoint> points;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') points.push_back({static_cast<int>(i + 1), true});
  }
  if (points.empty() || points.back().offset != static_cast<int>(text.size())) {
    points.push_back({static_cast<int>(text.size()), false});
  }
  return points;
}

}  // namespace

std::vector<BreakPoint> FindLineBreaks(std::u16string_view text) {
  std::vector<BreakPoint> points;
  if (text.empty()) return points;
  icu::BreakIterator* it = LineIterator();
  if (!it) return LineFeedsOnly(text);
  icu::UnicodeString alias(false, text.data(), static_cast<int32_t>(text.size()));
  it->setText(alias);
  for (int32_t pos = it->next(); pos != icu::BreakIterator::DONE; pos = it->next()) {
    int32_t status = it->getRuleStatus();
    bool hard = status >= UBRK_LINE_HARD && status < UBRK_LINE_HARD_LIMIT;
    points.push_back({pos, hard});
  }
  // The iterator keeps a pointer to the alias; point it at nothing before it goes
  it->setText(icu::UnicodeString());
  return points;
}

}  // namespace tv
