#include "engine/backend/text/line_break.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace tv {
namespace {

// Building a line iterator loads rule data: built ones are kept per locale and lent out,
// one caller at a time each, to whichever thread asks (the game's build measures text on
// its own). Not thread_local: MinGW's static runtime runs thread-exit destructors unsafely.
class LineIterators {
 public:
  std::unique_ptr<icu::BreakIterator> Take(const std::string& locale) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::vector<std::unique_ptr<icu::BreakIterator>>& free = free_[locale];
      if (!free.empty()) {
        std::unique_ptr<icu::BreakIterator> it = std::move(free.back());
        free.pop_back();
        return it;
      }
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status)) it.reset();
    return it;
  }
  void Give(const std::string& locale, std::unique_ptr<icu::BreakIterator> it) {
    std::lock_guard<std::mutex> lock(mutex_);
    free_[locale].push_back(std::move(it));
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::vector<std::unique_ptr<icu::BreakIterator>>> free_;
};

// The primary subtag, lower case ("zh" of "zh-Hant", "en" of "EN_us")
std::string PrimaryLanguage(std::string_view tag) {
  std::string primary;
  for (char c : tag) {
    if (c == '-' || c == '_' || c == '@') break;
    primary += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return primary;
}

LineIterators& Iterators() {
  static LineIterators iterators;
  return iterators;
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

std::string LineBreakLocale(std::string_view language) {
  std::string primary = PrimaryLanguage(language);
  if (primary.empty() || primary == "zh" || primary == "ja") return (primary.empty() ? "zh" : primary) + "@lb=strict";
  // Only letters make a language subtag ICU reads; anything else is no language
  for (char c : primary) {
    if (c < 'a' || c > 'z') return "root";
  }
  return primary;
}

std::vector<BreakPoint> FindLineBreaks(std::u16string_view text, std::string_view language) {
  std::vector<BreakPoint> points;
  if (text.empty()) return points;
  const std::string locale = LineBreakLocale(language);
  std::unique_ptr<icu::BreakIterator> it = Iterators().Take(locale);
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
  Iterators().Give(locale, std::move(it));
  return points;
}

}  // namespace tv
