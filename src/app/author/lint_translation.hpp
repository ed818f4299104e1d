// `tovalen lint --game DIR --lang LANG`: what a translation file lacks or gets wrong.
//
//   if (!LintTranslation(gameDir, "en", game, findings, &error)) ...exit 2...
//
// Findings (docs/translations.md): translation-untranslated, translation-stale (fuzzy, or
// its source changed since it was translated), translation-orphan, translation-markup
// (tags, {name} references or the player's-name marker differ from the source's),
// translation-file (the file is malformed), translation-language (its header names
// another language). Each names the PO file's line and the text's place in the game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/author/lint.hpp"

namespace tovalen::app {

// False with an error when LANG is no language tag or the file cannot be read
bool LintTranslation(const std::string& gameDir, const std::string& lang, const LintedGame& game,
                     std::vector<LintFinding>& findings, std::string* error);

// The markup of a text that a translation must keep: its honoured tags (<b>, </color>,
// <size=40>, ...), {NAME} references and player's-name markers, sorted
std::vector<std::string> TranslationMarkup(std::string_view text, std::string_view nameToken);

}  // namespace tovalen::app
