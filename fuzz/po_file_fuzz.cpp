// Translation files: any bytes read without a crash, to a file or to one error with a
// line inside the text; a file read, written and read again is the same file, and
// writing it again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "game/translation/po_file.hpp"
#include "game/translation/translation_table.hpp"

namespace {

bool SameEntry(const tovalen::PoEntry& a, const tovalen::PoEntry& b) {
  return a.translatorComments == b.translatorComments && a.extractedComments == b.extractedComments &&
         a.references == b.references && a.flags == b.flags && a.fuzzy == b.fuzzy &&
         a.previousSource == b.previousSource && a.context == b.context && a.source == b.source &&
         a.translation == b.translation && a.obsolete == b.obsolete;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tovalen::PoReadResult r = tovalen::ReadPoFile(bytes);
  if (!r.ok) {
    FUZZ_CHECK(r.errors.size() == 1, "a malformed file gives one error");
    std::size_t lines = 1;
    for (char c : bytes) lines += c == '\n';
    FUZZ_CHECK(r.errors[0].line <= lines, "the error's line is in the file");
    std::vector<tovalen::PoError> problems;
    FUZZ_CHECK(tovalen::TranslationTable::Load(bytes, &problems).empty() && problems.size() == 1,
               "a malformed file loads as no translation, with its error");
    return 0;
  }
  const std::string written = tovalen::WritePoFile(r.file);
  tovalen::PoReadResult again = tovalen::ReadPoFile(written);
  FUZZ_CHECK(again.ok, "a written file reads");
  FUZZ_CHECK(again.file.header == r.file.header && again.file.hasHeader == r.file.hasHeader &&
                 again.file.headerComments == r.file.headerComments,
             "the header reads back");
  FUZZ_CHECK(again.file.entries.size() == r.file.entries.size(), "every entry reads back");
  for (std::size_t i = 0; i < r.file.entries.size(); ++i) {
    FUZZ_CHECK(SameEntry(again.file.entries[i], r.file.entries[i]), "an entry reads back as written");
  }
  FUZZ_CHECK(tovalen::WritePoFile(again.file) == written, "writing is stable");
  return 0;
}
