/*
 * Turns the bytes of a PO file into a map from text id to translation and answers lookups in it.
 * Load reads the file and hands it to FromFile, which drops the entries that must not be shown, so
 * Find needs no checks for them. The tag functions are separate and only handle language names and
 * file paths.
 */
#include "game/translation/translation_table.hpp"

namespace tovalen {

TranslationTable TranslationTable::Load(std::string_view bytes, std::vector<PoError>* problems) {
  PoReadResult read = ReadPoFile(bytes);
  if (!read.ok) {
    // Problems are appended, so the caller's earlier ones stay; a null pointer means they are not
    // wanted.
    if (problems) problems->insert(problems->end(), read.errors.begin(), read.errors.end());
    return TranslationTable{};
  }
  return FromFile(read.file);
}

TranslationTable TranslationTable::FromFile(const PoFile& file) {
  TranslationTable table;
  table.language_ = file.HeaderField("Language").value_or("");
  for (const PoEntry& e : file.entries) {
    if (e.obsolete || e.fuzzy || e.translation.empty()) continue;
    // emplace does not overwrite, so the first usable entry of a repeated context wins.
    table.entries_.emplace(e.context, Entry{e.source, e.translation});
  }
  return table;
}

const std::string* TranslationTable::Find(std::string_view id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second.translation;
}

const std::string* TranslationTable::Find(std::string_view id, std::string_view source) const {
  auto it = entries_.find(id);
  return it == entries_.end() || it->second.source != source ? nullptr : &it->second.translation;
}

bool IsLanguageTag(std::string_view tag) {
  auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  auto alnum = [&lower](char c) { return lower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  std::size_t i = 0;
  while (i < tag.size() && lower(tag[i])) ++i;
  if (i < 2 || i > 3) return false;
  while (i < tag.size()) {
    if (tag[i++] != '-') return false;
    std::size_t start = i;
    while (i < tag.size() && alnum(tag[i])) ++i;
    // Also refuses a trailing hyphen: "en-" leaves a part of length 0.
    if (i - start < 2 || i - start > 8) return false;
  }
  return true;
}

std::string TranslationFileName(std::string_view tag) {
  return std::string(TranslationFolder) + "/" + std::string(tag) + ".po";
}

}  // namespace tovalen
