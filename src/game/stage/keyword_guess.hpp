// The keyword guess seen from outside the story component: whether a background id
// matches any keyword group at all (the author tools report ids that only get the
// default). The guess itself is TovalenRovuvuDE::GuessBackgroundResourcePath.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   IsDefaultBackgroundGuess("雨夜街口");  // false: the street and night groups
//   IsDefaultBackgroundGuess("none");      // true: the default cafe interior
#pragma once

#include <string>

namespace tovalen {

// True when no keyword group matches `id` (an empty id included), so that its guessed
// path is only the default one
bool IsDefaultBackgroundGuess(const std::string& id);

}  // namespace tovalen
