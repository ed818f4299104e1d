#include <gtest/gtest.h>

#include "engine/assets/resource_loader.hpp"
#include "game/translation/po_file.hpp"
#include "game/translation/translation_ids.hpp"
#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

constexpr const char* Script =
    "#NODE a\n"
    "lin：你好，【玩家名】。\n"
    "江边的<b>风</b>来了，{weather}。\n"
    "lin：这一句没有翻译。\n"
    "@CHOICE 去书店 -> b\n"
    "@CHOICE 回家 -> b\n"
    "lin：去哪里？\n"
    "#NODE b\n"
    "到了。\n";

class TranslatedTexts : public ShellFixture {
 protected:
  // The game with an English translation whose entries `entries` gives (id -> text) once
  // the story is parsed
  void AddStoryWithEnglish(const std::function<void(std::vector<PoEntry>&, const VNNode&)>& entries,
                           const std::function<void(TovalenRovuvuDE&)>& configure = {}) {
    UseResources().AddTranslation("en", "");
    tv::Text* caption = engine.CreateElement("SettingsTitle", settingsRoot)->AddComponent<tv::Text>();
    caption->text = "设置";
    AddStory(
        [&](TovalenRovuvuDE& s) {
          s.askNameBeforeNewGame = false;
          s.useTypewriter = false;
          s.playerName = "Ayuan";
          s.characterEntries = {CharacterEntry{"lin", "林知夏", "", "", 0}};
          s.historyRecordsChoices = true;
          if (configure) configure(s);
        },
        Script);
    PoFile file;
    file.hasHeader = true;
    file.header = "Language: en\n";
    entries(file.entries, *story->nodes.Find("a"));
    UseResources().AddTranslation("en", WritePoFile(file));
  }
  std::string Shown(const std::string& name) {
    tv::Element* e = Find(name);
    return e ? e->GetComponentInChildren<tv::Text>(true)->text : "(no " + name + ")";
  }
  std::string ChoiceShown(std::size_t i) {
    const auto& buttons = story->choiceContainer->children();
    return i < buttons.size() ? buttons[i]->GetComponentInChildren<tv::Text>(true)->text : "(no choice)";
  }
  void Advance() {
    story->Next();
    Frame();
  }
};

PoEntry Entry(std::string id, std::string source, std::string translation, bool fuzzy = false) {
  PoEntry e;
  e.context = std::move(id);
  e.source = std::move(source);
  e.translation = std::move(translation);
  e.fuzzy = fuzzy;
  return e;
}

TEST_F(TranslatedTexts, LinesNamesChoicesAndLabelsComeFromTheTranslationElseTheSource) {
  AddStoryWithEnglish([](std::vector<PoEntry>& e, const VNNode& a) {
    NodeTextIds ids = NodeTextIdsOf(a);
    e.push_back(Entry(ids.lines[0], "你好，【玩家名】。", "Hello, 【玩家名】."));
    e.push_back(Entry(ids.lines[1], "江边的<b>风</b>来了，{weather}。", "The <b>wind</b> came by the river: {weather}."));
    e.push_back(Entry(ids.choices[3][0], "去书店", "To the bookshop"));
    e.push_back(Entry(ids.choices[3][1], "回家", "Home", true));  // fuzzy: stale, shown as written
    e.push_back(Entry(CharacterNameId("lin"), "林知夏", "Lin Zhixia"));
    e.push_back(Entry(SceneTextId("SettingsTitle"), "设置", "Settings"));
  });
  Click("Button_Start");
  Frame();
  story->variables["weather"] = std::string("雨");
  EXPECT_EQ(Shown("DialogueText"), "你好，Ayuan。");
  story->SetLanguage("en");
  // The line on screen at once, the player's name in the translation; the scene's label too
  EXPECT_EQ(Shown("DialogueText"), "Hello, Ayuan.");
  EXPECT_EQ(Shown("NameText"), "Lin Zhixia");
  EXPECT_EQ(Shown("SettingsTitle"), "Settings");
  Advance();
  EXPECT_EQ(Shown("DialogueText"), "The <b>wind</b> came by the river: 雨.") << "markup and {NAME} values work";
  Advance();
  EXPECT_EQ(Shown("DialogueText"), "这一句没有翻译。") << "untranslated: the source";
  EXPECT_EQ(Shown("NameText"), "Lin Zhixia");
  Advance();
  EXPECT_EQ(ChoiceShown(0), "To the bookshop");
  EXPECT_EQ(ChoiceShown(1), "回家") << "a fuzzy entry is stale";
  // Back to the source: everything as written, the history as it was shown
  story->SetLanguage("zh");
  Frame();  // the old buttons go at the frame's end
  EXPECT_EQ(ChoiceShown(0), "去书店");
  EXPECT_EQ(Shown("SettingsTitle"), "设置");
  ASSERT_GE(story->history.size(), 3u);
  EXPECT_EQ(story->history[1], "旁白：The <b>wind</b> came by the river: 雨.");
}

// An entry made for another source (a renamed character, an edited label) is stale and
// a label the game wrote since keeps what the game wrote
TEST_F(TranslatedTexts, StaleEntriesAndLabelsTheGameWroteShowAsTheyAre) {
  AddStoryWithEnglish([](std::vector<PoEntry>& e, const VNNode&) {
    e.push_back(Entry(CharacterNameId("lin"), "林夏", "Lin Xia"));
    e.push_back(Entry(SceneTextId("SettingsTitle"), "设置", "Settings"));
  });
  Find("SettingsTitle")->GetComponent<tv::Text>()->text = "设置（2）";
  Click("Button_Start");
  Frame();
  story->SetLanguage("en");
  EXPECT_EQ(Shown("NameText"), "林知夏");
  EXPECT_EQ(Shown("SettingsTitle"), "设置（2）");
}

// A malformed file is no translation: the source, with a warning naming the file's line
TEST_F(TranslatedTexts, AMalformedFileShowsTheSourceAndSaysWhere) {
  UseResources().AddTranslation("en", "msgid \"unterminated\n");
  AddStory([](TovalenRovuvuDE& s) { s.askNameBeforeNewGame = false; }, Script);
  Click("Button_Start");
  Frame();
  EXPECT_TRUE(story->SetLanguage("en"));
  EXPECT_EQ(Shown("DialogueText"), "你好，zu。");
  EXPECT_TRUE(engine.log.Contains("translations: translations/en.po:1: "));
}

}  // namespace
}  // namespace tovalen
