/*
 * Merges the texts a game has now with the entries of its earlier PO file and puts the result on
 * disk. The texts are collected from the loaded script and scene, then each looks for its old
 * entry by id first and by its place in the node second. Whatever old entry no text claimed goes
 * to the end as obsolete if it holds a translation. The merge itself touches no files, and the
 * writer swaps the finished bytes in with a rename.
 */
#include "app/author/translate_merge.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "game/story/story_component.hpp"

namespace tovalen::app {

namespace {

namespace fs = std::filesystem;

// Compares both paths as absolute and normalized, without asking whether the file exists. With the
// folder /g, /g/story/a.txt becomes story/a.txt, while /other/a.txt would start with ".." and is
// returned as it was given.
std::string RelativeTo(const std::string& file, const std::string& dir) {
  if (file.empty()) return file;
  std::error_code ec;
  fs::path rel = fs::absolute(file, ec).lexically_normal().lexically_relative(fs::absolute(dir, ec).lexically_normal());
  if (rel.empty() || *rel.begin() == "..") return file;
  return rel.generic_string();
}

using Place = std::tuple<TextKind, std::string, std::size_t>;  // kind, node and anchor, index in the gap

}  // namespace

// The session must have its story component, which is dereferenced unchecked. The source only
// points into the game, so the game has to outlive the collecting call.
std::vector<TranslatableText> GameTranslatableTexts(const LintedGame& game, const std::string& gameDir) {
  const TovalenRovuvuDE& story = *game.session.story;
  TranslationSource source;
  source.scriptText = game.script.text;
  // A script without a file of its own is referred to by its "where" text, which is not made
  // relative.
  source.scriptFile = game.script.file.empty() ? game.script.where : RelativeTo(game.script.file, gameDir);
  source.sceneCharacters = &story.characterEntries;
  source.scene = game.session.scene;
  source.keepAsWritten = story.translatePrivacyTexts ? nullptr : story.privacyRoot.get();
  source.playerNameToken = story.playerNameToken;
  return CollectTranslatableTexts(source);
}

std::string GameSceneReference(const LintedGame& game, const std::string& gameDir) {
  return RelativeTo(game.sceneFile, gameDir);
}

// Walks the old entries and then the new texts with the same place rule and pairs those that land
// on one place. Old lines A, B, C and new lines A, B2, C keep A and C; B and B2 are both number 0
// after A, so B2 gets B's translation.
std::map<std::size_t, std::size_t> PairChangedTexts(const std::vector<TranslatableText>& texts, const PoFile& old) {
  std::set<std::string, std::less<>> ids;
  for (const TranslatableText& t : texts) ids.insert(t.id);
  std::set<std::string, std::less<>> known;  // ids the old file has, obsolete ones too
  std::set<std::string, std::less<>> kept;   // live entries whose text is still there
  for (const PoEntry& e : old.entries) {
    known.insert(e.context);
    if (!e.obsolete && ids.contains(e.context)) kept.insert(e.context);
  }

  // A place is the last kept text before it in its node's lines (or choices) and the
  // count of gone (or new) texts since: an edited line keeps its place whatever is
  // inserted or removed around the texts that stayed
  struct Gap {
    std::string anchor;
    std::size_t count = 0;
  };
  std::map<std::pair<TextKind, std::string>, Gap> gaps;
  // Has a side effect, so it must be called once per text and in file order: a kept text becomes
  // the new anchor and restarts the count, any other text takes the next number.
  auto placeOf = [&gaps, &kept](TextKind kind, const std::string& node, const std::string& id) -> std::optional<Place> {
    Gap& gap = gaps[{kind, node}];
    if (kept.contains(id)) {
      gap = Gap{id, 0};
      return std::nullopt;
    }
    // The anchor is empty until the node's first kept text, so changes at the very start of a node
    // have places too.
    return Place{kind, node + '\n' + gap.anchor, gap.count++};
  };

  std::map<Place, std::size_t> orphanAt;
  for (std::size_t i = 0; i < old.entries.size(); ++i) {
    const PoEntry& e = old.entries[i];
    if (e.obsolete) continue;
    std::optional<TextIdParts> parts = ParseTextId(e.context);
    if (!parts || (parts->kind != TextKind::Line && parts->kind != TextKind::Choice)) continue;
    std::optional<Place> place = placeOf(parts->kind, parts->node, e.context);
    // An entry without a translation is not recorded but has already used its number. If B
    // (untranslated) and C follow A and both were edited, C is still number 1 and pairs with the
    // second new text.
    if (place && !e.translation.empty()) orphanAt[*place] = i;
  }
  // The second walk must count from zero again, or its places would continue the old file's
  // numbers and not match.
  gaps.clear();
  std::map<std::size_t, std::size_t> pairs;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TranslatableText& t = texts[i];
    if (t.kind != TextKind::Line && t.kind != TextKind::Choice) continue;
    // Skipped before placeOf, so it takes no number; UpdateTranslation finds its entry by id.
    if (known.contains(t.id) && !kept.contains(t.id)) continue;  // an obsolete entry comes back
    std::optional<Place> place = placeOf(t.kind, t.node, t.id);
    if (!place) continue;
    if (auto it = orphanAt.find(*place); it != orphanAt.end()) {
      pairs[i] = it->second;
      // A translation is handed to one text only.
      orphanAt.erase(it);
    }
  }
  return pairs;
}

// Builds the new file in the order of the texts, then appends the obsolete entries. The old file
// is only read, so its indexes stay valid throughout.
TranslationUpdate UpdateTranslation(const std::vector<TranslatableText>& texts, const PoFile& old,
                                    const UpdateOptions& options) {
  TranslationUpdate update;
  PoFile& file = update.file;
  if (old.hasHeader) {
    file.header = old.header;
    file.headerComments = old.headerComments;
  } else {
    std::string title = options.gameTitle.empty() ? "the game" : options.gameTitle;
    file.headerComments = {
        "Translation of " + title + " into " + options.language + ".",
        "msgctxt is the text's id and msgid its source: leave both as they are and write the translation in",
        "msgstr. An empty msgstr shows the source; \"fuzzy\" marks a translation whose source changed (check",
        "it, then remove the flag). Keep the source's {name} references, 【玩家名】 and <tags>.",
    };
  }
  // Language and content type are set on each run, also over an existing header; the other two
  // fields are only filled in when absent.
  file.SetHeaderField("Language", options.language);
  if (!file.HeaderField("MIME-Version")) file.SetHeaderField("MIME-Version", "1.0");
  file.SetHeaderField("Content-Type", "text/plain; charset=UTF-8");
  if (!file.HeaderField("Content-Transfer-Encoding")) file.SetHeaderField("Content-Transfer-Encoding", "8bit");

  std::map<std::string, std::size_t, std::less<>> oldIndex;
  // With a repeated id the first entry wins, since emplace does not replace.
  for (std::size_t i = 0; i < old.entries.size(); ++i) oldIndex.emplace(old.entries[i].context, i);
  std::map<std::size_t, std::size_t> pairs = PairChangedTexts(texts, old);
  // Marks the old entries claimed by a text, by id or by pairing; the rest are the candidates for
  // the obsolete end.
  std::vector<bool> used(old.entries.size(), false);

  TranslationSummary& s = update.summary;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TranslatableText& t = texts[i];
    PoEntry e;
    e.context = t.id;
    e.source = t.source;
    if (!t.comment.empty()) e.extractedComments.push_back(t.comment);
    std::string reference = t.kind == TextKind::Scene ? options.sceneReference : t.where;
    if (!reference.empty()) e.references.push_back(std::move(reference));
    const PoEntry* before = nullptr;
    bool paired = false;
    // The id goes before the place: pairing is tried only for a text whose id the old file lacks.
    if (auto it = oldIndex.find(t.id); it != oldIndex.end()) {
      before = &old.entries[it->second];
      used[it->second] = true;
    } else if (auto p = pairs.find(i); p != pairs.end()) {
      before = &old.entries[p->second];
      used[p->second] = true;
      paired = true;
    }
    if (before) {
      e.translation = before->translation;
      e.translatorComments = before->translatorComments;
      e.flags = before->flags;
      e.fuzzy = before->fuzzy;
      e.previousSource = before->previousSource;
      // An empty translation has nothing to check and is never made fuzzy here. If "A" was
      // translated and the source becomes "B" and then "C" while still fuzzy, the previous source
      // stays "A".
      if (paired || before->source != t.source) {
        e.fuzzy = !e.translation.empty();
        // The source it was translated from: the earliest one when it changed twice
        if (e.fuzzy && !(before->fuzzy && before->previousSource)) e.previousSource = before->source;
      }
      // Also clears a previous source left behind after a translator removed the fuzzy flag.
      if (!e.fuzzy) e.previousSource.reset();
    } else {
      ++s.fresh;
    }
    ++s.entries;
    s.fuzzy += e.fuzzy;
    // An untranslated entry that is not fuzzy counts in neither sum.
    s.translated += !e.fuzzy && !e.translation.empty();
    file.entries.push_back(std::move(e));
  }
  // What is gone: obsolete at the end, the ones of earlier runs first
  std::vector<PoEntry> gone;
  // Pass 0 takes the entries that were obsolete already, pass 1 the live ones that lost their text
  // now.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < old.entries.size(); ++i) {
      const PoEntry& e = old.entries[i];
      if (used[i] || e.obsolete != (pass == 0) || e.translation.empty()) continue;
      PoEntry o = e;
      o.obsolete = true;
      o.references.clear();
      gone.push_back(std::move(o));
    }
  }
  s.orphans = gone.size();
  const std::size_t first = file.entries.size();
  for (PoEntry& e : gone) file.entries.push_back(std::move(e));
  // Pointers are taken only after the last push_back, as a growing vector would move the entries
  // away from them. For the same reason a copy of the update would still point into the original.
  for (std::size_t i = first; i < file.entries.size(); ++i) update.orphans.push_back(&file.entries[i]);
  return update;
}

// The temporary file lies in the target's own folder, so the rename stays on one file system and
// the old translation remains in place until the new bytes are complete.
bool WriteTranslationFile(const std::string& path, const std::string& bytes, std::string* error) {
  fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    *error = "cannot create " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  fs::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, so that a failure while flushing the last bytes is noticed too.
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      *error = "cannot write " + temporary.string();
      return false;
    }
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    *error = "cannot replace " + path + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace tovalen::app
