// Lint findings for characters, calls, @IF blocks and header fields (part of LintScript).
#pragma once

#include <string>
#include <vector>

#include "app/author/lint.hpp"

namespace tovalen::app {

void LintStaging(const StoryAnalysis& analysis, const std::string& file, std::vector<LintFinding>& findings);

}  // namespace tovalen::app
