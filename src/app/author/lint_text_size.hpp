// Lint findings for texts that filling in grows past what the game shows: a line whose
// {NAME} references to long texts and player-name tokens can come to more than
// MaxShownTextBytes (part of LintScript).
#pragma once

#include <string>
#include <vector>

#include "app/author/lint.hpp"

namespace tovalen::app {

void LintShownTextSize(const StoryAnalysis& analysis, const std::string& file, std::vector<LintFinding>& findings);

}  // namespace tovalen::app
