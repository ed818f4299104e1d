/*
 * Reads gettext PO text into a PoFile and writes a PoFile back as PO text. ReadPoFile hands the
 * bytes to a Reader, which takes them line by line, gathers one entry at a time and moves it into
 * the result once something shows that the entry is over. The first error ends the reading and is
 * reported with its line number. WritePoFile goes the other way and puts out comments, flags and
 * strings in an order the Reader accepts. Both directions share the escape rules: ReadLiteral
 * undoes what QuotePoString does.
 */
#include "game/translation/po_file.hpp"

#include <map>

#include "engine/text/utf8.hpp"

namespace tovalen {

namespace {

// A '\r' is cut at the end alone, which is what lets files with CRLF line ends through, as lines
// are split at '\n'.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// One string literal at the start of `s` ("..." and nothing after but spaces)
bool ReadLiteral(std::string_view s, std::string& out, std::string& error) {
  // The text is appended to `out`, not assigned, so continuation lines add up in the same field.
  // On failure `out` may already hold the part read before the error.
  if (s.empty() || s[0] != '"') {
    error = "a quoted string was expected";
    return false;
  }
  std::size_t i = 1;
  for (;;) {
    if (i >= s.size()) {
      error = "the string is not closed (a \" is missing at the end of the line)";
      return false;
    }
    char c = s[i++];
    if (c == '"') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= s.size()) {
      error = "the string is not closed (it ends in a lone \\)";
      return false;
    }
    char e = s[i++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      default:
        if (IsOctal(e)) {
          int value = e - '0';
          // Takes up to two more octal digits: \101 gives 1, 8, 65, which is 'A'. Three digits
          // reach 511, so \400 (256) is refused below, as it does not fit a byte.
          for (int k = 0; k < 2 && i < s.size() && IsOctal(s[i]); ++k) value = value * 8 + (s[i++] - '0');
          if (value > 0xFF) {
            error = "the escape \\" + std::string(1, e) + "... is larger than a byte";
            return false;
          }
          out += static_cast<char>(value);
        } else {
          error = "unknown escape \\" + std::string(1, e) + " (use \\n, \\t, \\\" or \\\\)";
          return false;
        }
    }
  }
  std::string_view after = TrimSpaces(s.substr(i));
  if (after.starts_with('"')) return ReadLiteral(after, out, error);  // "a" "b" is "ab"
  if (!after.empty()) {
    error = "text after the closing quote: \"" + std::string(after) + "\"";
    return false;
  }
  return true;
}

// Which text a line holding just a quoted string continues. None means such a line is an error.
enum class Field { None, Context, Source, Translation, PreviousContext, PreviousSource };

// Holds the state of one reading, and Run moves the result out at its end, so each reading needs a
// new Reader.
class Reader {
 public:
  PoReadResult Run(std::string_view bytes) {
    // A UTF-8 byte order mark would otherwise stick to the first keyword or comment sign and make
    // it unknown.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::size_t number = 0;
    std::size_t start = 0;
    // With <= the text after the last '\n' counts as a line too, even when empty: "a\n" gives "a"
    // and "", and empty input gives one empty line.
    while (start <= bytes.size() && result_.errors.empty()) {
      std::size_t end = bytes.find('\n', start);
      if (end == std::string_view::npos) end = bytes.size();
      ++number;
      Line(bytes.substr(start, end - start), number);
      start = end + 1;
    }
    // The last entry may have no empty line, comment or keyword after it to end it, so it is
    // finished here. This is also where an entry the file breaks off in the middle of is found.
    if (result_.errors.empty()) Finish(number);
    if (result_.errors.empty()) CheckHeader();
    result_.ok = result_.errors.empty();
    return std::move(result_);
  }

 private:
  // Keeps the first error; a later one in the same line may just follow from it.
  void Fail(std::size_t line, std::string message) {
    if (result_.errors.empty()) result_.errors.push_back({line, std::move(message)});
  }

  // Sorts a line by its start. "#~" has to be tested before the plain '#', or obsolete entries
  // would be taken for translator comments. Keyword and Previous look at the first characters
  // without a length check of their own, so empty lines are dropped before they are called.
  void Line(std::string_view raw, std::size_t number) {
    if (!tv::text::IsValidUtf8(raw)) return Fail(number, "the line is not valid UTF-8");
    std::string_view line = TrimSpaces(raw);
    if (line.empty()) {
      // Entries are apart: no string continues past an empty line
      if (seenTranslation_) Finish(number);
      field_ = Field::None;
      return;
    }
    bool obsolete = false;
    if (line.starts_with("#~")) {
      obsolete = true;
      line.remove_prefix(2);
      bool previous = !line.empty() && line[0] == '|';
      if (previous) line.remove_prefix(1);
      line = TrimSpaces(line);
      if (line.empty()) return;
      if (previous) return Previous(line, number, obsolete);
      return Keyword(line, number, obsolete);
    }
    if (line[0] == '#') return Comment(line, number);
    Keyword(line, number, obsolete);
  }

  // A comment starts the next entry once this one is complete
  bool BeforeComment(std::size_t number) {
    // Must come before the comment is stored: entry_ still holds the complete entry, and the
    // comment belongs to the next one.
    if (seenTranslation_) Finish(number);
    if (seenContext_ || seenSource_) {
      Fail(number, "a comment inside an entry: msgstr was expected first");
      return false;
    }
    return true;
  }

  void Comment(std::string_view line, std::size_t number) {
    if (line.starts_with("#|")) return Previous(TrimSpaces(line.substr(2)), number, false);
    if (!BeforeComment(number)) return;
    auto text = [&line](std::size_t n) { return std::string(TrimSpaces(line.substr(n))); };
    if (line.starts_with("#.")) {
      entry_.extractedComments.push_back(text(2));
    } else if (line.starts_with("#:")) {
      entry_.references.push_back(text(2));
    } else if (line.starts_with("#,")) {
      // "fuzzy" gets its own field and the other flags keep their order: "#, fuzzy, c-format" sets
      // fuzzy and leaves "c-format" in flags.
      for (const std::string& flag : tv::text::Split(line.substr(2), ',')) {
        std::string f(TrimSpaces(flag));
        if (f == "fuzzy") {
          entry_.fuzzy = true;
        } else if (!f.empty()) {
          entry_.flags.push_back(std::move(f));
        }
      }
    } else {
      entry_.translatorComments.push_back(text(1));
    }
  }

  // Reads the "#|" and "#~|" lines, which come before the entry's keywords. A previous msgctxt is
  // checked for its syntax but not kept, so it is gone when the file is written again.
  void Previous(std::string_view line, std::size_t number, bool obsolete) {
    if (!BeforeComment(number)) return;
    std::string error;
    if (line.starts_with("msgctxt")) {
      field_ = Field::PreviousContext;
      line.remove_prefix(7);
      std::string ignored;
      if (!ReadLiteral(TrimSpaces(line), ignored, error)) Fail(number, error);
      return;
    }
    std::string* target = nullptr;
    if (line.starts_with("msgid")) {
      field_ = Field::PreviousSource;
      // Starts from an empty text, since ReadLiteral appends: a second previous msgid replaces the
      // first instead of joining it.
      entry_.previousSource.emplace();
      target = &*entry_.previousSource;
      line.remove_prefix(5);
    } else if (line.starts_with("\"") && field_ == Field::PreviousSource) {
      target = &*entry_.previousSource;
    } else if (line.starts_with("\"") && field_ == Field::PreviousContext) {
      std::string ignored;
      if (!ReadLiteral(line, ignored, error)) Fail(number, error);
      return;
    } else {
      return Fail(number,
                  std::string("a previous source (") + (obsolete ? "#~|" : "#|") + " msgid \"...\") was expected");
    }
    if (!ReadLiteral(TrimSpaces(line), *target, error)) Fail(number, error);
  }

  // Handles both a keyword with its string and a bare string that continues the field read last.
  // The checks enforce the order msgctxt, msgid, msgstr within an entry.
  void Keyword(std::string_view line, std::size_t number, bool obsolete) {
    std::string error;
    if (line[0] == '"') {
      std::string* target = FieldText();
      if (!target)
        return Fail(number,
                    "a string continues nothing (msgid or msgstr was "
                    "expected before it)");
      if (obsolete != entry_.obsolete) return Fail(number, "an entry is partly obsolete (#~)");
      if (!ReadLiteral(line, *target, error)) Fail(number, error);
      return;
    }
    // The quote ends the word as well, so msgid"x" reads like msgid "x".
    std::size_t space = line.find_first_of(" \t\"");
    std::string_view word = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? std::string_view() : TrimSpaces(line.substr(space));
    if (word == "msgid_plural" || word.starts_with("msgstr[")) {
      return Fail(number, "plural entries (" + std::string(word) + ") are not used by games");
    }
    if (word != "msgctxt" && word != "msgid" && word != "msgstr") {
      return Fail(number, "unexpected \"" + std::string(line.substr(0, std::min<std::size_t>(line.size(), 40))) +
                              "\" (msgctxt, msgid, msgstr, a string or a "
                              "comment was expected)");
    }
    // A new msgctxt or msgid ends a complete entry, so entries need no empty line between them.
    // msgstr is left out so that a second one reaches its own error below.
    if (word != "msgstr" && seenTranslation_) Finish(number);
    if (seenContext_ || seenSource_ || seenTranslation_) {
      if (obsolete != entry_.obsolete) return Fail(number, "an entry is partly obsolete (#~)");
    } else {
      // The first keyword decides whether the entry is obsolete; the keywords and strings after it
      // have to agree.
      entry_.obsolete = obsolete;
    }
    if (word == "msgctxt") {
      if (seenContext_ || seenSource_) return Fail(number, "msgctxt must come first in an entry, once");
      seenContext_ = true;
      field_ = Field::Context;
      // An entry's line is that of its first keyword: msgctxt here, or msgid where there is no
      // context. Errors about the whole entry point there.
      entry_.line = number;
    } else if (word == "msgid") {
      if (seenSource_) return Fail(number, "a second msgid in one entry (msgstr was expected)");
      seenSource_ = true;
      field_ = Field::Source;
      if (!seenContext_) entry_.line = number;
    } else {
      if (!seenSource_) return Fail(number, "msgstr without a msgid before it");
      if (seenTranslation_) return Fail(number, "a second msgstr in one entry");
      seenTranslation_ = true;
      field_ = Field::Translation;
    }
    // field_ was set just above to one of the three fields that have a text, so FieldText is not
    // null here. A keyword with nothing after it fails in ReadLiteral.
    if (!ReadLiteral(rest, *FieldText(), error)) Fail(number, error);
  }

  // The previous fields give null, so a plain string cannot extend a "#|" text; those go on in
  // further "#|" lines, through Previous.
  std::string* FieldText() {
    switch (field_) {
      case Field::Context: return &entry_.context;
      case Field::Source: return &entry_.source;
      case Field::Translation: return &entry_.translation;
      case Field::PreviousContext:
      case Field::PreviousSource:
      case Field::None: return nullptr;
    }
    return nullptr;
  }

  // The entry read so far is complete; `number` is the line after it
  void Finish(std::size_t number) {
    // Reached from the end of Run, as the other callers wait for a msgstr. Translator comments
    // alone may end a file and are dropped, but references, extracted comments, a fuzzy flag or a
    // previous source need an entry to belong to.
    if (!seenContext_ && !seenSource_) {
      if (!entry_.references.empty() || !entry_.extractedComments.empty() || entry_.fuzzy || entry_.previousSource) {
        Fail(number, "comments without an entry after them");
      }
      entry_ = PoEntry{};
      return;
    }
    if (!seenSource_) return Fail(entry_.line, "msgctxt without a msgid after it");
    if (!seenTranslation_) return Fail(entry_.line, "msgid without a msgstr after it");
    // The header is the live entry with an empty msgid and no msgctxt. It must come before all
    // other entries, obsolete ones included. Its translation and translator comments are kept, its
    // flags are not.
    if (!seenContext_ && entry_.source.empty() && !entry_.obsolete) {
      if (result_.file.hasHeader || !result_.file.entries.empty()) {
        Fail(entry_.line, "a second header entry (msgid \"\")");
      } else {
        result_.file.hasHeader = true;
        result_.file.header = std::move(entry_.translation);
        result_.file.headerComments = std::move(entry_.translatorComments);
        headerLine_ = entry_.line;
      }
    } else if (!seenContext_) {
      Fail(entry_.line, "an entry without msgctxt: every entry is keyed by the text's id");
    } else if (!entry_.obsolete) {
      auto [it, fresh] = firstLine_.emplace(entry_.context, entry_.line);
      if (!fresh) {
        Fail(entry_.line,
             "msgctxt \"" + entry_.context + "\" is given twice (first at line " + std::to_string(it->second) + ")");
      } else {
        result_.file.entries.push_back(std::move(entry_));
      }
    } else {
      result_.file.entries.push_back(std::move(entry_));
    }
    // Gives the moved-from entry a known state again, so no comment or flag leaks into the next
    // one.
    entry_ = PoEntry{};
    seenContext_ = seenSource_ = seenTranslation_ = false;
    field_ = Field::None;
  }

  // Runs after the whole file is read, so an error elsewhere is reported in its place. A header
  // without a Content-Type or a charset passes.
  void CheckHeader() {
    std::optional<std::string> type = result_.file.HeaderField("Content-Type");
    if (!type) return;
    std::size_t at = type->find("charset=");
    if (at == std::string::npos) return;
    // Skips the 8 characters of "charset=" and takes the rest of the field: "text/plain;
    // charset=UTF-8" gives "UTF-8".
    std::string charset(TrimSpaces(std::string_view(*type).substr(at + 8)));
    if (!tv::text::EqualsIgnoreCase(charset, "UTF-8") && !tv::text::EqualsIgnoreCase(charset, "UTF8")) {
      Fail(headerLine_, "the header names the charset \"" + charset + "\": translation files are UTF-8");
    }
  }

  PoReadResult result_;
  PoEntry entry_;
  bool seenContext_ = false;
  bool seenSource_ = false;
  bool seenTranslation_ = false;
  Field field_ = Field::None;
  // Kept apart because entry_ is cleared long before CheckHeader needs the line.
  std::size_t headerLine_ = 0;
  std::map<std::string, std::size_t, std::less<>> firstLine_;
};

// A text with no line feed, or just one at its end, stays on the keyword's line. Otherwise "a\nb"
// becomes an empty string after the keyword, then "a\n" and "b" on lines of their own, which
// ReadLiteral joins again. The prefix is repeated on each line, as an obsolete entry or previous
// source needs it there too.
void WriteString(std::string& out, std::string_view prefix, std::string_view keyword, std::string_view s) {
  out += prefix;
  out += keyword;
  out += ' ';
  std::size_t lf = s.find('\n');
  if (lf == std::string_view::npos || lf + 1 == s.size()) {
    out += QuotePoString(s);
    out += '\n';
    return;
  }
  // One line of the file per line of the text
  out += "\"\"\n";
  while (!s.empty()) {
    lf = s.find('\n');
    std::size_t n = lf == std::string_view::npos ? s.size() : lf + 1;
    out += prefix;
    out += QuotePoString(s.substr(0, n));
    out += '\n';
    s.remove_prefix(n);
  }
}

void WriteComments(std::string& out, std::string_view mark, const std::vector<std::string>& lines) {
  for (const std::string& text : lines) {
    // A line feed inside a comment would leave its second half without a mark, to be read as a
    // keyword, so each piece gets the mark. The space after it keeps a translator comment such as
    // ", fuzzy" from being read back as a flag line.
    for (const std::string& piece : tv::text::Split(text, '\n')) {
      out += mark;
      if (!piece.empty()) {
        out += ' ';
        out += piece;
      }
      out += '\n';
    }
  }
}

}  // namespace

// The first line with that name wins, whatever its case. The split is at the first colon, so a
// value may hold more of them: "X-Note: a:b" gives "a:b".
std::optional<std::string> PoFile::HeaderField(std::string_view name) const {
  for (const std::string& line : tv::text::Split(header, '\n')) {
    std::size_t colon = line.find(':');
    if (colon != std::string::npos &&
        tv::text::EqualsIgnoreCase(TrimSpaces(std::string_view(line).substr(0, colon)), name)) {
      return std::string(TrimSpaces(std::string_view(line).substr(colon + 1)));
    }
  }
  return std::nullopt;
}

// Replaces the first line of that name where it stands, or adds the field at the end, so the order
// of the others is kept. Empty lines are dropped and each line ends in a line feed. The value goes
// in as given, so it has to be a single line.
void PoFile::SetHeaderField(std::string_view name, std::string_view value) {
  std::string out;
  bool set = false;
  for (const std::string& line : tv::text::Split(header, '\n')) {
    if (line.empty()) continue;
    std::size_t colon = line.find(':');
    if (!set && colon != std::string::npos &&
        tv::text::EqualsIgnoreCase(TrimSpaces(std::string_view(line).substr(0, colon)), name)) {
      out += std::string(name) + ": " + std::string(value) + "\n";
      set = true;
    } else {
      out += line + "\n";
    }
  }
  if (!set) out += std::string(name) + ": " + std::string(value) + "\n";
  header = std::move(out);
  hasHeader = true;
}

PoReadResult ReadPoFile(std::string_view bytes) { return Reader().Run(bytes); }

std::string QuotePoString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        // The cast matters where char is signed: the bytes of a UTF-8 character would be negative
        // there, count as below 0x20 and be escaped.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          const unsigned v = static_cast<unsigned char>(c);
          out += '\\';
          // Three digits are written even for small values, so a digit that follows is not drawn
          // into the escape: byte 1 before a '7' gives \0017, read back as \001 and '7'. Byte 27
          // gives \033.
          out += static_cast<char>('0' + ((v >> 6) & 7));
          out += static_cast<char>('0' + ((v >> 3) & 7));
          out += static_cast<char>('0' + (v & 7));
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string WritePoFile(const PoFile& file) {
  std::string out;
  // The header goes first, without a msgctxt, as Finish recognises it by just that.
  if (file.hasHeader) {
    WriteComments(out, "#", file.headerComments);
    out += "msgid \"\"\n";
    WriteString(out, "", "msgstr", file.header);
  }
  for (const PoEntry& e : file.entries) {
    // An empty line goes between entries, but not at the top of a file without a header.
    if (!out.empty()) out += '\n';
    WriteComments(out, "#", e.translatorComments);
    WriteComments(out, "#.", e.extractedComments);
    WriteComments(out, "#:", e.references);
    if (e.fuzzy || !e.flags.empty()) {
      out += "#,";
      if (e.fuzzy) out += " fuzzy";
      // The first flag needs a comma before it just when "fuzzy" was written: "#, fuzzy, a, b"
      // against "#, a, b".
      for (std::size_t i = 0; i < e.flags.size(); ++i) out += (i == 0 && !e.fuzzy ? " " : ", ") + e.flags[i];
      out += '\n';
    }
    const char* prefix = e.obsolete ? "#~ " : "";
    // Has to stand before msgctxt, like the comments above, because the Reader refuses a comment
    // once an entry's keywords have begun.
    if (e.previousSource) WriteString(out, e.obsolete ? "#~| " : "#| ", "msgid", *e.previousSource);
    WriteString(out, prefix, "msgctxt", e.context);
    WriteString(out, prefix, "msgid", e.source);
    WriteString(out, prefix, "msgstr", e.translation);
  }
  return out;
}

}  // namespace tovalen
