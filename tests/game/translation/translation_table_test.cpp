/*
 * Loads PO texts held in string literals and checks which entries a lookup gives out, what a
 * malformed file leaves behind, and which language tags may become a file name. Lookup goes by
 * msgctxt, with the source text as an optional second check. Parse errors come back through the
 * list passed to Load.
 */
#include "game/translation/translation_table.hpp"

#include <gtest/gtest.h>

namespace tovalen {
namespace {

TEST(TranslationTable, FindsOnlyTranslationsToShow) {
  const std::string text =
      "msgid \"\"\nmsgstr \"Language: en\\n\"\n\n"
      "msgctxt \"a:1\"\nmsgid \"你好\"\nmsgstr \"Hello\"\n\n"
      "msgctxt \"a:2\"\nmsgid \"再见\"\nmsgstr \"\"\n\n"
      "#, fuzzy\n#| msgid \"旧\"\nmsgctxt \"a:3\"\nmsgid \"新\"\nmsgstr "
      "\"Old\"\n\n"
      "#~ msgctxt \"a:4\"\n#~ msgid \"删\"\n#~ msgstr \"Gone\"\n";
  std::vector<PoError> problems;
  TranslationTable t = TranslationTable::Load(text, &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(t.language(), "en");
  // Four entries follow the header, but the untranslated, fuzzy and obsolete ones are not counted.
  EXPECT_EQ(t.size(), 1u);
  ASSERT_NE(t.Find("a:1"), nullptr);
  EXPECT_EQ(*t.Find("a:1"), "Hello");
  EXPECT_EQ(t.Find("a:2"), nullptr);  // untranslated
  EXPECT_EQ(t.Find("a:3"), nullptr);  // fuzzy
  EXPECT_EQ(t.Find("a:4"), nullptr);  // obsolete
  EXPECT_EQ(t.Find("a:5"), nullptr);
  EXPECT_NE(t.Find("a:1", "你好"), nullptr);
  EXPECT_EQ(t.Find("a:1", "您好"), nullptr);  // made for another source
}

TEST(TranslationTable, MalformedFileLoadsEmptyWithTheReason) {
  std::vector<PoError> problems;
  TranslationTable t = TranslationTable::Load("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"y\"\nmsgstr \"z\"\n", &problems);
  EXPECT_TRUE(t.empty());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 4u);
}

TEST(TranslationTable, LanguageTagsAreCheckedBeforeTheyNameAFile) {
  for (const char* good : {"en", "zh", "yue", "zh-Hans", "pt-BR", "es-419", "sr-Latn-RS"}) {
    EXPECT_TRUE(IsLanguageTag(good)) << good;
  }
  // The tag goes into the path unchanged, so slashes and dots must not pass.
  for (const char* bad : {"", "e", "english", "EN", "en-", "en_US", "en-x", "en-abcdefghi", "../en", "en/../x", "en.po",
                          "zh-Hans-", "en -US", "zh--Hans"}) {
    EXPECT_FALSE(IsLanguageTag(bad)) << bad;
  }
  EXPECT_EQ(TranslationFileName("zh-Hans"), "translations/zh-Hans.po");
}

}  // namespace
}  // namespace tovalen
