/*
 * Checks that PO translation files are written and read back without loss, and that broken ones
 * are refused with a useful position. A PoFile built in code goes through WritePoFile and
 * ReadPoFile, is compared field by field, and is then written again to the same text. Hand-written
 * input covers forms the sample does not produce, and a table of malformed files pairs each
 * mistake with its line and part of its message. The last test edits header fields directly on the
 * header string.
 */
#include "game/translation/po_file.hpp"

#include <gtest/gtest.h>

namespace tovalen {
namespace {

// The entries share out the features: all three comment kinds, escapes with flags and a previous
// source, an empty translation, and an obsolete entry. The round trip proves no more than what is
// filled in here, so a new PoEntry field needs a value here and a check in ExpectSameEntries.
PoFile Sample() {
  PoFile f;
  f.headerComments = {"English translation of the demo"};
  f.SetHeaderField("Language", "en");
  f.SetHeaderField("Content-Type", "text/plain; charset=UTF-8");
  PoEntry plain;
  plain.context = "ch01:1a2b3c4d";
  plain.source = "林知夏：欢迎光临——啊！";
  plain.translation = "Welcome — oh!";
  plain.extractedComments = {"林知夏"};
  plain.references = {"resources/story.txt:57"};
  plain.translatorComments = {"keep it short"};
  PoEntry escapes;
  escapes.context = "scene:Credits/Text";
  escapes.source = "《岸灯》\n\n故事与文字\n\t\"引号\" \\ 反斜杠";
  escapes.translation = "Lamp\n\nStory\n";
  // Fuzzy is a field of its own and not an item of `flags`, yet both end up on one line, as "#,
  // fuzzy, no-wrap".
  escapes.fuzzy = true;
  escapes.flags = {"no-wrap"};
  escapes.previousSource = "旧的\n两行";
  PoEntry untranslated;
  untranslated.context = "ch01:choice:00000000";
  // A control character without a short escape, which the writer puts out in octal as "\001". A
  // hex digit typed right after it would become part of the C++ escape.
  untranslated.source = "走\x01";
  PoEntry gone;
  gone.context = "ch01:deadbeef";
  gone.source = "删掉的一行";
  gone.translation = "A line that was cut";
  gone.obsolete = true;
  gone.previousSource = "更早";
  f.entries = {plain, escapes, untranslated, gone};
  return f;
}

void ExpectSameEntries(const PoFile& a, const PoFile& b) {
  EXPECT_EQ(a.header, b.header);
  EXPECT_EQ(a.headerComments, b.headerComments);
  // A size mismatch leaves this helper before the loop can index past the end of b, but the
  // calling test goes on. PoEntry::line is not compared, since entries built in code were not read
  // from any line.
  ASSERT_EQ(a.entries.size(), b.entries.size());
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    const PoEntry& x = a.entries[i];
    const PoEntry& y = b.entries[i];
    SCOPED_TRACE(x.context);
    EXPECT_EQ(x.context, y.context);
    EXPECT_EQ(x.source, y.source);
    EXPECT_EQ(x.translation, y.translation);
    EXPECT_EQ(x.fuzzy, y.fuzzy);
    EXPECT_EQ(x.flags, y.flags);
    EXPECT_EQ(x.previousSource, y.previousSource);
    EXPECT_EQ(x.obsolete, y.obsolete);
    EXPECT_EQ(x.translatorComments, y.translatorComments);
    EXPECT_EQ(x.extractedComments, y.extractedComments);
    EXPECT_EQ(x.references, y.references);
  }
}

TEST(PoFile, WritesAndReadsBackEveryPart) {
  const std::string text = WritePoFile(Sample());
  PoReadResult r = ReadPoFile(text);
  // gtest evaluates the streamed message only when the check fails, so errors[0] is not touched
  // after a good read.
  ASSERT_TRUE(r.ok) << r.errors[0].line << ": " << r.errors[0].message << "\n" << text;
  ExpectSameEntries(Sample(), r.file);
  // The field was set as "Language", so this also shows that lookup ignores case.
  EXPECT_EQ(r.file.HeaderField("language"), "en");
  // Writing the result again must reproduce the text exactly, which also catches differences in
  // layout or order that the field comparison cannot see.
  EXPECT_EQ(WritePoFile(r.file), text);
  // What the tools see: a multi-line string one line per piece, obsolete
  // entries marked
  EXPECT_NE(text.find("msgid \"\"\n\"《岸灯》\\n\"\n\"\\n\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("#, fuzzy, no-wrap\n#| msgid \"\"\n#| \"旧的\\n\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("#~ msgctxt \"ch01:deadbeef\"\n#~ msgid"), std::string::npos) << text;
  EXPECT_NE(text.find("msgid \"走\\001\""), std::string::npos) << text;
}

TEST(PoFile, ReadsWhatOtherToolsWrite) {
  // A byte order mark, CRLF, a fuzzy header, split strings, octal escapes,
  // obsolete previous
  const std::string text =
      "\xEF\xBB\xBF# header comment\r\n#, fuzzy\r\nmsgid \"\"\r\nmsgstr "
      "\"\"\r\n\"Language: en\\n\"\r\n"
      "\"Content-Type: text/plain; charset=utf-8\\n\"\r\n\r\n"
      "#: a.txt:1 a.txt:9\r\n#, c-format, fuzzy\r\nmsgctxt "
      "\"a:\"\r\n\"00000001\"\r\nmsgid \"Hel\" \"lo\"\r\n"
      "msgstr \"\\110i\"\r\n"
      "#~| msgid \"old\"\n#~ msgctxt \"x:00000002\"\n#~ msgid \"gone\"\n#~ "
      "msgstr \"\"\n";
  PoReadResult r = ReadPoFile(text);
  ASSERT_TRUE(r.ok) << r.errors[0].line << ": " << r.errors[0].message;
  EXPECT_EQ(r.file.headerComments, std::vector<std::string>{"header comment"});
  ASSERT_EQ(r.file.entries.size(), 2u);
  const PoEntry& e = r.file.entries[0];
  EXPECT_EQ(e.context, "a:00000001");
  EXPECT_EQ(e.source, "Hello");
  // Octal 110 is 72, the letter H, so "\110i" reads as "Hi".
  EXPECT_EQ(e.translation, "Hi");
  EXPECT_TRUE(e.fuzzy);
  // The reader takes fuzzy out of the list wherever it stands, here after c-format, and sets the
  // field instead.
  EXPECT_EQ(e.flags, std::vector<std::string>{"c-format"});
  EXPECT_EQ(e.line, 10u);
  EXPECT_TRUE(r.file.entries[1].obsolete);
  EXPECT_EQ(r.file.entries[1].previousSource, "old");
}

TEST(PoFile, MalformedFilesNameTheLineAndTheProblem) {
  const std::string header = "msgid \"\"\nmsgstr \"Language: en\\n\"\n\n";  // lines 1-3
  struct Case {
    std::string text;
    std::size_t line;
    std::string message;
  } cases[] = {
      {header + "msgctxt \"a\"\nmsgid \"x\nmsgstr \"\"\n", 5, "not closed"},
      {header + "msgctxt \"a\"\nmsgid \"x\\q\"\nmsgstr \"\"\n", 5, "unknown escape \\q"},
      {header + "msgctxt \"a\"\nmsgid \"x\" y\nmsgstr \"\"\n", 5, "after the closing quote"},
      {header + "msgctxt \"a\"\nmsgid \"x\"\n", 4, "msgid without a msgstr"},
      {header + "msgctxt \"a\"\nmsgstr \"x\"\n", 5, "msgstr without a msgid"},
      {header + "msgctxt \"a\"\nmsgid \"x\"\nmsgid \"y\"\n", 6, "a second msgid"},
      {header + "msgid \"x\"\nmsgstr \"y\"\n", 4, "without msgctxt"},
      {header + "msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"\"\n\nmsgctxt "
                "\"a\"\nmsgid \"y\"\nmsgstr \"\"\n",
       8, "\"a\" is given twice (first at line 4)"},
      {header + "msgctxt \"a\"\nmsgid \"x\"\nmsgid_plural \"xs\"\n", 6, "plural"},
      {header + "msgctxt \"a\"\nmsgid \"x\"\nmsgstr[0] \"\"\n", 6, "plural"},
      {header + "\"stray\"\n", 4, "continues nothing"},
      {header + "msgctxt \"a\"\nmsgid \"x\"\n#. note\nmsgstr \"\"\n", 6, "comment inside an entry"},
      {header + "msgctxt \"a\"\n#~ msgid \"x\"\n#~ msgstr \"\"\n", 5, "partly obsolete"},
      {header + "translation = x\n", 4, "unexpected \"translation = x\""},
      {header + "msgctxt \"a\"\nmsgid \"\xC3\x28\"\nmsgstr \"\"\n", 5, "not valid UTF-8"},
      {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=GBK\\n\"\n", 1, "charset \"GBK\""},
      {header + "msgid \"\"\nmsgstr \"\"\n", 4, "a second header"},
      {header + "#: a.txt:1\n", 5, "comments without an entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PoReadResult r = ReadPoFile(c.text);
    ASSERT_FALSE(r.ok);
    // One mistake must give one error, without follow-ups from the half-read entry.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, c.line);
    EXPECT_NE(r.errors[0].message.find(c.message), std::string::npos) << r.errors[0].message;
  }
}

TEST(PoFile, HeaderFieldsAreSetInPlace) {
  PoFile f;
  f.header = "Project-Id-Version: demo\nLanguage: zh\nX-Other: 1\n";
  // Names match without regard to case. The field keeps its place between its neighbours but takes
  // the caller's spelling, so "Language: zh" becomes "language: en". A field not yet present is
  // appended at the end.
  f.SetHeaderField("language", "en");
  f.SetHeaderField("Content-Type", "text/plain; charset=UTF-8");
  EXPECT_EQ(f.header,
            "Project-Id-Version: demo\nlanguage: en\nX-Other: "
            "1\nContent-Type: text/plain; charset=UTF-8\n");
  EXPECT_EQ(f.HeaderField("LANGUAGE"), "en");
  // A field that is absent gives nullopt, which callers can tell apart from an empty value.
  EXPECT_EQ(f.HeaderField("Last-Translator"), std::nullopt);
}

}  // namespace
}  // namespace tovalen
