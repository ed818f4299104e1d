// Translation files in the gettext PO format, as translators' tools read and
// write them.
//
//   PoReadResult r = ReadPoFile(bytes);
//   if (!r.ok) Report(r.errors[0].line, r.errors[0].message);
//   for (const PoEntry& e : r.file.entries) Use(e.context, e.source, e.translation);
//   std::string text = WritePoFile(r.file);   // reads back to the same file
//
// An entry is keyed by its msgctxt (the text's id, translation_ids.hpp); msgid
// is the source text, msgstr the translation (empty: untranslated), the flag
// "fuzzy" marks a translation whose source has changed since (its earlier
// source in `#| msgid`). Obsolete entries (`#~`) are kept, after the others.
// The header entry (msgid "") holds "Name: value" fields; its charset must be
// UTF-8. Strings use the C escapes \n \t \r \" \\ (and \a \b \f \v, octal
// \ooo on reading); a string containing line feeds is written one line per piece.
// Plural entries are not used by games and are refused.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovalen {

struct PoEntry {
  std::vector<std::string> translatorComments;  // "# ...": the translator's own
  std::vector<std::string> extractedComments;   // "#. ...": written by the tool
  std::vector<std::string> references;          // "#: FILE:LINE"
  std::vector<std::string> flags;               // "#, ..." other than fuzzy
  bool fuzzy = false;
  std::optional<std::string> previousSource;  // "#| msgid": the source it was translated from
  std::string context;                        // msgctxt
  std::string source;                         // msgid
  std::string translation;                    // msgstr
  bool obsolete = false;                      // "#~": its text is gone from the game
  std::size_t line = 0;                       // where it starts in the file read (1-based)
};

struct PoFile {
  std::vector<std::string> headerComments;  // "# ..." above the header entry
  std::string header;                       // the header entry's msgstr: "Name: value\n" lines
  bool hasHeader = false;
  std::vector<PoEntry> entries;

  // A header field's value, or nothing
  std::optional<std::string> HeaderField(std::string_view name) const;
  // Replaces the field (keeping its place) or appends it
  void SetHeaderField(std::string_view name, std::string_view value);
};

struct PoError {
  std::size_t line = 0;  // 1-based; 0: the file as a whole
  std::string message;
};

struct PoReadResult {
  bool ok = false;
  PoFile file;
  std::vector<PoError> errors;  // the first malformed place (reading stops there)
};

// Reads a whole file; a byte order mark is skipped; invalid UTF-8 is an error
PoReadResult ReadPoFile(std::string_view bytes);
std::string WritePoFile(const PoFile& file);

// A string as a PO string literal, quotes included (one line; line feeds as \n)
std::string QuotePoString(std::string_view s);

}  // namespace tovalen
