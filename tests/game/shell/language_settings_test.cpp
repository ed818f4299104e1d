/*
 * Checks how the game picks, offers, stores and switches its language, and which font file goes
 * ahead of the others for it. Translations are registered before the story is added, because the
 * story works out the offered languages as it starts. The stored pick lives in prefs, which
 * outlives the story, so destroying and adding the story again stands for a new launch. The font
 * resolver records the text language and font file that the story sets.
 */
#include <gtest/gtest.h>

#include "engine/assets/resource_loader.hpp"
#include "engine/ui/font.hpp"
#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

// A device with two font families
class TwoFamilies : public tv::FontResolver {
 public:
  // An empty path means the device lacks the family, which lets a test make the first choice in a
  // font list fail.
  std::string ResolveFamily(const std::string& family) override {
    return family == "DejaVu Sans" || family == "Serif Book" ? "/fonts/" + family + ".ttf" : "";
  }
  std::string ResolveBuiltin(const std::string&) override { return "/fonts/DejaVu Sans.ttf"; }
};

// A PO catalogue with a header and no translated lines. It serves for every tag, so the tag given
// at registration names the language, not the header.
constexpr const char* EmptyTranslation = "msgid \"\"\nmsgstr \"\"\n\"Language: en\\n\"\n";

class Languages : public ShellFixture {
 protected:
  // Set before any test adds a story, so the choice of language at its start already reaches these
  // fonts.
  Languages() { engine.fonts = &fonts; }
  void AddTranslations(std::initializer_list<const char*> tags) {
    for (const char* tag : tags) UseResources().AddTranslation(tag, EmptyTranslation);
  }
  std::string LabelOf(const std::string& name) {
    tv::Element* e = Find(name);
    return e ? e->GetComponentInChildren<tv::Text>(true)->text : "(none)";
  }
  tv::Color ColorOf(const std::string& name) { return Find(name)->GetComponent<tv::Image>()->color; }
  // The story again, as at the next start
  void Restart(const std::function<void(TovalenRovuvuDE&)>& configure = {}) {
    // Prefs and registered translations stay. The frame in between separates the old story's
    // destruction from the new one's start.
    engine.Destroy(storyElement);
    Frame();
    AddStory(configure);
  }
  TwoFamilies fonts;
};

// A game without a translation: one language, no row, nothing stored, no font ahead
TEST_F(Languages, WithoutATranslationTheGameIsAsWritten) {
  // Made before the story, so that it counts as a row of the scene.
  tv::Element* row = engine.CreateElement("LanguageRow", settingsRoot);
  AddStory();
  EXPECT_EQ(story->languages.current, "zh");
  EXPECT_EQ(story->languages.offered, std::vector<std::string>{"zh"});
  story->OpenSettingsPanel();
  EXPECT_FALSE(row->activeSelf()) << "the scene's row hides";
  EXPECT_EQ(Find("Button_Language_zh"), nullptr);
  EXPECT_FALSE(prefs->HasKey(TovalenRovuvuDE::LanguageKey));
  EXPECT_EQ(fonts.languageFontFile(), "");
  // A language that is not offered is refused and the current one stays.
  EXPECT_FALSE(story->SetLanguage("en"));
  EXPECT_EQ(story->languages.current, "zh");
}

TEST_F(Languages, TheRowListsEachLanguageByItsOwnNameAndSwitchesAtOnce) {
  // Registered with ja first, yet the source language zh leads the offered list and en comes
  // before ja.
  AddTranslations({"ja", "en"});
  AddStory([](TovalenRovuvuDE& s) { s.askNameBeforeNewGame = false; });
  EXPECT_EQ(story->languages.offered, (std::vector<std::string>{"zh", "en", "ja"}));
  Click("Button_Start");
  Frame();
  const std::string node = story->currentNode->nodeId;
  const int line = story->currentLineIndex;
  const std::size_t historySize = story->history.size();

  Click("Button_Settings_Game");
  ASSERT_NE(Find("LanguageRow"), nullptr) << "built in code when the scene has none";
  EXPECT_EQ(LabelOf("Button_Language_zh"), "中文");
  EXPECT_EQ(LabelOf("Button_Language_en"), "English");
  EXPECT_EQ(LabelOf("Button_Language_ja"), "日本語");
  // The colour that marks the current language; after the switch the English button must have it.
  const tv::Color current = ColorOf("Button_Language_zh");
  EXPECT_NE(current, ColorOf("Button_Language_en"));

  Click("Button_Language_en");
  EXPECT_EQ(story->languages.current, "en");
  EXPECT_EQ(prefs->GetString(TovalenRovuvuDE::LanguageKey), "en");
  EXPECT_FALSE(prefs->hasUnsavedChanges());
  EXPECT_EQ(ColorOf("Button_Language_en"), current);
  // English draws with the Latin face ahead, and breaks its lines by its own rules
  EXPECT_EQ(fonts.textLanguage(), "en");
  EXPECT_EQ(fonts.languageFontFile(), "/fonts/DejaVu Sans.ttf");
  // The line stays where it was and enters the history no second time
  EXPECT_EQ(story->currentNode->nodeId, node);
  EXPECT_EQ(story->currentLineIndex, line);
  EXPECT_EQ(story->history.size(), historySize);
  // The catalogue has no entry for this line, so the source text shows even in English.
  EXPECT_EQ(LabelOf("DialogueText"), "第一句");

  Click("Button_Language_ja");
  EXPECT_EQ(fonts.languageFontFile(), "") << "Japanese keeps the CJK chain";

  // The next start shows the stored pick
  Restart();
  EXPECT_EQ(story->languages.current, "ja");
}

TEST_F(Languages, TheScenesDefaultAndFontRowsAndAStoredPickThatIsGone) {
  AddTranslations({"en"});
  auto english = [](TovalenRovuvuDE& s) {
    s.defaultLanguage = "en";
    // Families are tried in order: the first resolves to nothing, so Serif Book is used, ahead of
    // the DejaVu Sans that English gets without such an entry.
    s.languageFonts = {LanguageFontEntry{"en", {"No Such Family", "Serif Book"}}};
  };
  AddStory(english);
  EXPECT_EQ(story->languages.current, "en");
  EXPECT_EQ(fonts.languageFontFile(), "/fonts/Serif Book.ttf");
  // A default the game does not offer is the source; so is a stored pick no longer offered
  Restart([](TovalenRovuvuDE& s) { s.defaultLanguage = "fr"; });
  EXPECT_EQ(story->languages.current, "zh");
  // The stored tag is not offered, so it is passed over and the scene's default en decides, not
  // the source zh.
  prefs->SetString(TovalenRovuvuDE::LanguageKey, "de");
  Restart(english);
  EXPECT_EQ(story->languages.current, "en");
}

TEST(LanguageNames, OwnNamesAndUnknownTagsAsWritten) {
  struct Case {
    const char* tag;
    const char* name;
  };
  // A tag with its own name uses it, as zh-Hant does; en-GB takes the name of en with the region
  // in brackets; an unknown tag comes back unchanged.
  for (const Case& c : {Case{"zh", "中文"}, Case{"en", "English"}, Case{"zh-Hant", "繁體中文"},
                        Case{"en-GB", "English (GB)"}, Case{"tlh", "tlh"}}) {
    EXPECT_EQ(TovalenRovuvuDE::LanguageDisplayName(c.tag), c.name) << c.tag;
  }
}

}  // namespace
}  // namespace tovalen
