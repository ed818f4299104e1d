// `tovalen translate GAME LANG`: writes or updates GAME/translations/LANG.po
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/author/translate_merge.hpp"
#include "app/commands.hpp"
#include "engine/platform/file_read.hpp"
#include "game/translation/translation_table.hpp"

namespace tovalen::app {

namespace {

constexpr const char* TranslateUsage =
    "usage: tovalen translate GAME LANG\n"
    "  writes GAME/translations/LANG.po (gettext PO) with one entry per story line, choice,\n"
    "  character name and scene text, or brings it up to date: translations are kept,\n"
    "  changed sources marked fuzzy, texts no longer in the game kept at the end as obsolete.\n"
    "  LANG is a language tag: en, ja, zh-Hant, pt-BR\n";

// Text of up to 60 bytes is quoted whole. From 61 bytes on, the first 57 and three dots are
// quoted, which makes 60 again.
std::string Quoted(const std::string& s) {
  std::string q = QuotePoString(s.size() > 60 ? s.substr(0, 57) + "..." : s);
  return q;
}

}  // namespace

// Returns 0 after the help text or a written file and 2 for every refusal. Loading, reading and
// merging all come before WriteTranslationFile, so a run refused earlier leaves an existing
// translation untouched.
int TranslateCommand(const Args& args) {
  std::vector<std::string> positional;
  for (const std::string& a : args) {
    // Arguments are scanned in order, so help is printed only if no unknown option stands before
    // it.
    if (a == "-h" || a == "--help") {
      std::fputs(TranslateUsage, stdout);
      return 0;
    }
    if (a.starts_with("-")) {
      std::fprintf(stderr, "tovalen translate: unexpected argument \"%s\"\n%s", a.c_str(), TranslateUsage);
      return 2;
    }
    positional.push_back(a);
  }
  if (positional.size() != 2) {
    std::fputs(TranslateUsage, stderr);
    return 2;
  }
  const std::string& gameDir = positional[0];
  const std::string& lang = positional[1];
  // The tag becomes the file's name below, so it is checked before a path is built from it.
  if (!IsLanguageTag(lang)) {
    std::fprintf(stderr,
                 "tovalen translate: \"%s\" is no language tag (two or three lower-case letters, then "
                 "-Region or -Script parts: en, ja, zh-Hant, pt-BR)\n",
                 lang.c_str());
    return 2;
  }

  LintedGame game;
  std::string error;
  if (!LoadGameForLint(gameDir, game, &error)) {
    std::fprintf(stderr, "tovalen translate: %s\n", error.c_str());
    return 2;
  }
  // Only a warning: with no script texts to match, translated lines of an existing file move to
  // its obsolete end instead of being lost.
  if (!game.script.found) {
    std::fprintf(stderr,
                 "tovalen translate: warning: the game finds no story script (looked at %s); only its "
                 "names and scene texts are listed\n",
                 ScriptSearchPlaces(game.session).c_str());
  }

  const std::string name = TranslationFileName(lang);
  const std::string path = (std::filesystem::path(gameDir) / name).string();
  // Stays empty when the file does not exist yet; each text then counts as new.
  PoFile old;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::string bytes;
    if (!tv::ReadWholeFile(path, &bytes, &error)) {
      std::fprintf(stderr, "tovalen translate: %s: cannot read (%s)\n", path.c_str(), error.c_str());
      return 2;
    }
    PoReadResult read = ReadPoFile(bytes);
    // A file that does not parse ends the run, because writing a merge of a partial read would
    // drop the translator's work.
    if (!read.ok) {
      std::fprintf(stderr, "tovalen translate: %s:%zu: %s (nothing was written)\n", path.c_str(), read.errors[0].line,
                   read.errors[0].message.c_str());
      return 2;
    }
    old = std::move(read.file);
  }

  std::vector<TranslatableText> texts = GameTranslatableTexts(game, gameDir);
  UpdateOptions options;
  options.language = lang;
  options.sceneReference = GameSceneReference(game, gameDir);
  // Without a scene the title is empty, and UpdateTranslation writes "the game" in a new header.
  options.gameTitle = game.session.scene ? game.session.scene->gameTitle : "";
  TranslationUpdate update = UpdateTranslation(texts, old, options);
  if (!WriteTranslationFile(path, WritePoFile(update.file), &error)) {
    std::fprintf(stderr, "tovalen translate: %s\n", error.c_str());
    return 2;
  }
  // The orphans point into update.file.entries, so the update must stay alive and its entries
  // unchanged until this loop is done.
  for (const PoEntry* e : update.orphans) {
    std::fprintf(stderr, "%s: orphan %s %s: no such text in the game now (kept at the end as obsolete)\n", path.c_str(),
                 e->context.c_str(), Quoted(e->source).c_str());
  }
  // Entries counts the game's present texts only; the orphans come on top of it.
  const TranslationSummary& s = update.summary;
  std::printf("%s: %zu entries, %zu translated, %zu fuzzy, %zu new, %zu orphan%s\n", path.c_str(), s.entries,
              s.translated, s.fuzzy, s.fresh, s.orphans, s.orphans == 1 ? "" : "s");
  return 0;
}

}  // namespace tovalen::app
