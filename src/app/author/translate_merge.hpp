// A game's translation file brought up to date with its texts, as `tovalen translate`
// writes it and `tovalen lint --lang` checks it.
//
//   std::vector<TranslatableText> texts = GameTranslatableTexts(game);
//   TranslationUpdate u = UpdateTranslation(texts, oldFile, {.language = "en", ...});
//   WriteTranslationFile(path, WritePoFile(u.file), &error);
//
// An entry keeps its translation while its id lives. A source that changed under the same
// id (names, scene texts) marks it fuzzy with the earlier source kept. A text whose id is
// new takes, marked fuzzy, the translation of the entry that stood at its place among its
// node's lines (or choices) when that entry's id is gone: an edited line keeps its
// translation for the translator to check. Entries whose id is gone otherwise are kept at
// the end as obsolete; obsolete entries without a translation are dropped.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "app/author/lint.hpp"
#include "game/translation/po_file.hpp"
#include "game/translation/translation_ids.hpp"

namespace tovalen::app {

// Every translatable text of a loaded game, the script's and scene's file names relative
// to the game folder; the privacy panel keeps its own texts
std::vector<TranslatableText> GameTranslatableTexts(const LintedGame& game, const std::string& gameDir);
// The scene file relative to the game folder, for the references of scene texts
std::string GameSceneReference(const LintedGame& game, const std::string& gameDir);

// New texts (index into `texts`) without an entry of their id, paired with the entry
// (index into old.entries) they were translated in before their source changed
std::map<std::size_t, std::size_t> PairChangedTexts(const std::vector<TranslatableText>& texts, const PoFile& old);

struct TranslationSummary {
  std::size_t entries = 0;
  std::size_t translated = 0;  // with a translation, not fuzzy
  std::size_t fuzzy = 0;
  std::size_t fresh = 0;    // not in the file before
  std::size_t orphans = 0;  // obsolete entries kept at the end
};

struct UpdateOptions {
  std::string language;
  std::string sceneReference;  // "#:" of scene texts
  std::string gameTitle;       // for a new file's header comment
};

struct TranslationUpdate {
  PoFile file;
  TranslationSummary summary;
  std::vector<const PoEntry*> orphans;  // into file.entries
};

TranslationUpdate UpdateTranslation(const std::vector<TranslatableText>& texts, const PoFile& old,
                                    const UpdateOptions& options);

// Writes the whole file under a temporary name beside it, then renames it over the old one
bool WriteTranslationFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace tovalen::app
