// What a loaded scene lacks for its screens to show anything: a scene without screens
// loads without complaint (the game falls back silently) and leaves an empty window, so
// `tovalen play`, `run` and `lint --game` name the missing parts instead.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   for (const std::string& problem : ScreensShowingNothing(*session.story)) warn(problem);
#pragma once

#include <string>
#include <vector>

namespace tovalen {
class TovalenRovuvuDE;
}

namespace tovalen::app {

// One sentence per missing part, naming the element the game looks for and what stays empty
std::vector<std::string> ScreensShowingNothing(const TovalenRovuvuDE& story);

}  // namespace tovalen::app
