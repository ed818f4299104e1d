// Lint findings for story variables, conditions and jumps (part of LintScript).
#pragma once

#include <string>
#include <vector>

#include "app/author/lint.hpp"

namespace tovalen::app {

void LintStoryVariables(const StoryAnalysis& analysis, const std::string& file, std::vector<LintFinding>& findings);

}  // namespace tovalen::app
