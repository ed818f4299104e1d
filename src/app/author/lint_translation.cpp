/*
 * Compares the translatable texts of a game with the PO file of one language and turns the
 * differences into findings. LintTranslation reads the file, then goes from the texts to their
 * entries for missing, stale or differing translations, and from the entries back to the texts for
 * leftovers. The pairs from PairChangedTexts serve both passes, so an entry made for an older
 * wording is not called an orphan as well. A file that does not parse is a finding; a bad language
 * tag or an unreadable file is an error.
 */
#include "app/author/lint_translation.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "app/author/translate_merge.hpp"
#include "engine/platform/file_read.hpp"
#include "engine/text/utf8.hpp"
#include "game/story/story_component.hpp"
#include "game/translation/translation_table.hpp"

namespace tovalen::app {

namespace {

// Any other tag counts as plain text, so a translation may drop or change it without a finding.
constexpr std::string_view KnownTags[] = {"b", "i", "color", "size", "noparse"};

// A text in a message: quoted, cut at 40 code points
std::string Quote(std::string_view s) {
  // DecodeNext moves i by whole code points, so the cut never splits a UTF-8 sequence.
  std::size_t i = 0;
  for (int n = 0; i < s.size() && n < 40; ++n) tv::text::DecodeNext(s, i);
  std::string out = QuotePoString(s.substr(0, i));
  // Goes in before the last byte, the closing quote.
  if (i < s.size()) out.insert(out.size() - 1, "…");
  return out;
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Items of `a` not matched one for one in `b` (both sorted)
std::vector<std::string> Missing(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out;
  // Counts duplicates: two "<b>" against one leave one "<b>" missing.
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

}  // namespace

// Repeats are kept, so a tag used twice must come back twice. Sorting makes the comparison blind
// to order, which a translation may need to change.
std::vector<std::string> TranslationMarkup(std::string_view text, std::string_view nameToken) {
  std::vector<std::string> out;
  // Moves on by one byte, not past the '>', so a stray '<' does not hide a real tag: in "a < b
  // <b>" the second round still finds "<b>".
  for (std::size_t i = 0; (i = text.find('<', i)) != std::string_view::npos; ++i) {
    std::size_t close = text.find('>', i);
    // With no '>' after this '<', no later tag can close either.
    if (close == std::string_view::npos) break;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    // Cuts the tag down to its name: "/color" gives "color" and "size=40" gives "size".
    std::string_view word = tag.starts_with('/') ? tag.substr(1) : tag;
    word = word.substr(0, word.find('='));
    for (std::string_view known : KnownTags) {
      if (tv::text::EqualsIgnoreCase(word, known)) {
        std::string t(text.substr(i, close - i + 1));
        // Names of tags in any case; values as written
        for (std::size_t k = 0; k < t.size() && t[k] != '='; ++k) {
          if (t[k] >= 'A' && t[k] <= 'Z') t[k] = static_cast<char>(t[k] - 'A' + 'a');
        }
        out.push_back(std::move(t));
        break;
      }
    }
  }
  ForEachInterpolatedName(text, [&out](std::string_view name) { out.push_back("{" + std::string(name) + "}"); });
  // An empty token would match at the same place for ever, as the loop steps by its length.
  if (!nameToken.empty()) {
    for (std::size_t i = 0; (i = text.find(nameToken, i)) != std::string_view::npos; i += nameToken.size()) {
      out.emplace_back(nameToken);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool LintTranslation(const std::string& gameDir, const std::string& lang, const LintedGame& game,
                     std::vector<LintFinding>& findings, std::string* error) {
  // Checked before the tag becomes part of a file name. Each return of false sets *error, so error
  // must not be null.
  if (!IsLanguageTag(lang)) {
    *error = "\"" + lang + "\" is no language tag (en, ja, zh-Hant, pt-BR)";
    return false;
  }
  const std::string po = (std::filesystem::path(gameDir) / TranslationFileName(lang)).string();
  std::error_code ec;
  if (!std::filesystem::exists(po, ec)) {
    *error = "no translation file " + po + " (write it with: tovalen translate " + gameDir + " " + lang + ")";
    return false;
  }
  std::string bytes;
  if (!tv::ReadWholeFile(po, &bytes, error)) {
    *error = po + ": cannot read (" + *error + ")";
    return false;
  }
  PoReadResult read = ReadPoFile(bytes);
  // Only the first error is reported, and the result is true because the check itself did its
  // work.
  if (!read.ok) {
    findings.push_back({po, read.errors[0].line, LintSeverity::Warning, "translation-file",
                        read.errors[0].message + ": the game shows no translation from this file"});
    return true;
  }
  const PoFile& file = read.file;
  if (std::optional<std::string> language = file.HeaderField("Language"); language && *language != lang) {
    findings.push_back({po, 0, LintSeverity::Warning, "translation-language",
                        "the header says Language: " + *language + ", the file is named for " + lang});
  }

  const std::string& nameToken = game.session.story->playerNameToken;
  const std::vector<TranslatableText> texts = GameTranslatableTexts(game, gameDir);
  const std::string sceneReference = GameSceneReference(game, gameDir);
  std::map<std::string, const PoEntry*, std::less<>> entries;
  for (const PoEntry& e : file.entries) {
    // emplace keeps the first of several entries with the same context. The pointers lead into
    // read.file, which must stay unchanged while they are in use.
    if (!e.obsolete) entries.emplace(e.context, &e);
  }
  const std::map<std::size_t, std::size_t> pairs = PairChangedTexts(texts, file);
  std::set<std::size_t> paired;
  for (const auto& [text, entry] : pairs) paired.insert(entry);

  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TranslatableText& t = texts[i];
    const std::string place = std::string(TextKindName(t.kind)) + " " + Quote(t.source) + " (" +
                              (t.kind == TextKind::Scene ? sceneReference + " " + t.where : t.where) + ")";
    auto it = entries.find(t.id);
    if (it == entries.end()) {
      // No entry has this id. A paired entry shows that the text was reworded, and its old source
      // goes into the message; otherwise the text is new to the file.
      if (auto p = pairs.find(i); p != pairs.end()) {
        const PoEntry& was = file.entries[p->second];
        findings.push_back({po, was.line, LintSeverity::Warning, "translation-stale",
                            "the " + place + " changed since translated: the entry " + was.context + " was made for " +
                                Quote(was.source) + " (tovalen translate marks it fuzzy)"});
      } else {
        findings.push_back({po, 0, LintSeverity::Warning, "translation-untranslated",
                            "no entry for the " + place + " (tovalen translate adds it)"});
      }
      continue;
    }
    const PoEntry& e = *it->second;
    if (e.translation.empty()) {
      findings.push_back({po, e.line, LintSeverity::Warning, "translation-untranslated", "untranslated: " + place});
    } else if (e.source != t.source) {
      findings.push_back({po, e.line, LintSeverity::Warning, "translation-stale",
                          "the " + place + " changed since translated (the entry has " + Quote(e.source) + ")"});
    } else if (e.fuzzy) {
      findings.push_back(
          {po, e.line, LintSeverity::Warning, "translation-stale",
           "fuzzy: the " + place + " changed since translated; check the translation, then remove the flag"});
    }
    if (e.translation.empty()) continue;
    // Done for stale entries too, always against the present source.
    const std::vector<std::string> want = TranslationMarkup(t.source, nameToken);
    const std::vector<std::string> got = TranslationMarkup(e.translation, nameToken);
    if (want != got) {
      std::string message = "the translation's markup differs from the " + place + ":";
      if (auto lost = Missing(want, got); !lost.empty()) message += " missing " + Join(lost) + ";";
      if (auto added = Missing(got, want); !added.empty()) message += " not in the source " + Join(added) + ";";
      // Drops the last ';'. The lists differ, so at least one of the two parts above was added.
      message.pop_back();
      findings.push_back({po, e.line, LintSeverity::Warning, "translation-markup", message});
    }
  }

  std::set<std::string, std::less<>> ids;
  for (const TranslatableText& t : texts) ids.insert(t.id);
  for (std::size_t i = 0; i < file.entries.size(); ++i) {
    const PoEntry& e = file.entries[i];
    // Entries whose id is still in the game, or which were paired with a changed text, are no
    // leftovers.
    if (ids.contains(e.context) || paired.contains(i)) continue;
    if (e.obsolete) {
      // An obsolete entry without a translation holds no work worth a mention.
      if (!e.translation.empty()) {
        findings.push_back({po, e.line, LintSeverity::Info, "translation-orphan",
                            "obsolete: " + e.context + " " + Quote(e.source) + " is no longer in the game"});
      }
    } else {
      findings.push_back({po, e.line, LintSeverity::Warning, "translation-orphan",
                          "orphan: " + e.context + " " + Quote(e.source) +
                              " is no longer in the game (tovalen translate keeps it at the end as obsolete)"});
    }
  }
  return true;
}

}  // namespace tovalen::app
