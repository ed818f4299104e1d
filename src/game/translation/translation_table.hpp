// A loaded translation: the texts of one language by id, for the game to show
// instead of the source texts.
//
//   std::vector<PoError> problems;
//   TranslationTable table = TranslationTable::Load(fileBytes, &problems);
//   const std::string* shown = table.Find(ids.lines[i]);                // null: show the source
//   const std::string* name = table.Find(CharacterNameId(id), sourceName);
//
// Find gives nothing for an id the file lacks, an empty translation, a fuzzy
// one (its source changed since it was translated) and an obsolete entry, so
// the game falls back to the source text. A malformed file loads as an empty
// table; `problems` says why. A language is named by a tag such as "en",
// "zh-Hans" or "pt-BR" (IsLanguageTag), which is checked before it becomes part
// of a path: <game>/translations/<tag>.po.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/translation/po_file.hpp"

namespace tovalen {

class TranslationTable {
 public:
  static TranslationTable Load(std::string_view bytes, std::vector<PoError>* problems);
  static TranslationTable FromFile(const PoFile& file);

  // The translation, or null when there is none to show
  const std::string* Find(std::string_view id) const;
  // As Find, and null too when the entry was made for another source text
  const std::string* Find(std::string_view id, std::string_view source) const;

  // The header's Language field ("" when it has none)
  const std::string& language() const { return language_; }
  // How many translations Find gives
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string source;
    std::string translation;
  };
  std::map<std::string, Entry, std::less<>> entries_;
  std::string language_;
};

// [a-z]{2,3} then any number of -[A-Za-z0-9]{2,8}: "en", "zh-Hans", "pt-BR",
// "es-419"
bool IsLanguageTag(std::string_view tag);
// "translations/<tag>.po", relative to the game folder; the tag must be valid
std::string TranslationFileName(std::string_view tag);
// The folder of a game's translation files, relative to the game folder
inline constexpr std::string_view TranslationFolder = "translations";

}  // namespace tovalen
