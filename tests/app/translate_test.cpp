/*
 * Runs the translate and lint commands in-process against a freshly written game in a temporary
 * directory, and checks the exit status, the captured output and the .po file left on disk. A test
 * first lets translate create en.po, then reads it back, edits the entries in memory as a
 * translator would, writes them out and runs a command again. Entries are looked up by an id built
 * from the node name and a hash of the text, so expectations survive moved lines. Edits made in
 * memory mean nothing to the commands until WritePoFile's text is written to disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/author/lint.hpp"
#include "app/commands.hpp"
#include "app/new_game/new_game.hpp"
#include "game/translation/po_file.hpp"
#include "game/translation/translation_ids.hpp"

namespace tovalen::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* Story =
    "#NODE prologue | 序章 | NEXT end\n"  // 1
    "林：你好\n"                          // 2
    "雨停了。\n"                          // 3
    "林：{好感度}点，<b>记住</b>。\n"     // 4
    "@CHOICE 走吧 -> end\n"               // 5
    "【玩家名】：等等我。\n"              // 6
    "林：快点，【玩家名】。\n"            // 7
    "#NODE end | 终\n"                    // 8
    "再见。\n";                           // 9

// Binary mode keeps the bytes as they are, since a later test compares two whole files for
// equality.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TranslateTest : public ::testing::Test {
 protected:
  // Clears what an earlier process with the same id may have left, then replaces the new game's
  // story with the short one above. The .po file is only named here; translate has to create it.
  void SetUp() override {
    game = fs::temp_directory_path() / ("tovalen_translate_" + std::to_string(::getpid()));
    fs::remove_all(game);
    std::string error;
    ASSERT_TRUE(WriteNewGame(game, {}, &error)) << error;
    WriteStory(Story);
    po = game / "translations" / "en.po";
  }
  void TearDown() override { fs::remove_all(game); }

  void WriteStory(const std::string& text) {
    std::ofstream(game / "resources" / "Tovalen_AllRoutes.txt", std::ios::binary) << text;
  }
  int Translate(const Args& args) {
    return Capture([&] { return TranslateCommand(args); });
  }
  int Lint(const Args& args) {
    return Capture([&] { return LintCommand(args); });
  }
  // Runs a command with both streams captured. Each call overwrites out and err, so they must be
  // checked before the next command runs.
  template <class F>
  int Capture(F f) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = f();
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  // Returns a copy of the parsed file. A parse error fails the test but does not stop it, so
  // whatever was parsed is still returned.
  PoFile ReadPo() {
    PoReadResult r = ReadPoFile(Read(po));
    EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0].message);
    return r.file;
  }
  // The pointer leads into f.entries, so adding an entry to the file can invalidate it. Null means
  // that no entry has this id.
  PoEntry* Entry(PoFile& f, const std::string& id) {
    for (PoEntry& e : f.entries) {
      if (e.context == id) return &e;
    }
    return nullptr;
  }
  // Overload that edits one entry in memory, unlike the one that runs the command. The assertion
  // leaves only this helper when the id is missing; the calling test goes on.
  void Translate(PoFile& f, const std::string& id, const std::string& translation) {
    PoEntry* e = Entry(f, id);
    ASSERT_NE(e, nullptr) << id;
    e->translation = translation;
  }

  fs::path game, po;
  std::string out, err;
};

// Id of a spoken or narrated line. The speaker is not part of the hashed text: 林：你好 in prologue is
// found under "prologue:" plus the hash of 你好.
std::string Line(const std::string& node, const std::string& text) { return node + ":" + TextHash(text); }

TEST_F(TranslateTest, WritesEveryTextOnceWithItsPlace) {
  ASSERT_EQ(Translate({game.string(), "en"}), 0) << err;
  PoFile f = ReadPo();
  EXPECT_EQ(f.HeaderField("Language"), "en");
  EXPECT_EQ(f.HeaderField("Content-Type"), "text/plain; charset=UTF-8");
  const PoEntry* hello = Entry(f, Line("prologue", "你好"));
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->source, "你好");
  EXPECT_EQ(hello->translation, "");
  EXPECT_EQ(hello->references, std::vector<std::string>{"resources/Tovalen_AllRoutes.txt:2"});
  // The speaker is split off the source text and handed to the translator as a comment instead.
  EXPECT_EQ(hello->extractedComments, std::vector<std::string>{"林"});
  EXPECT_NE(Entry(f, "prologue:choice:" + TextHash("走吧")), nullptr);
  EXPECT_NE(Entry(f, "character:林"), nullptr);
  EXPECT_EQ(Entry(f, "character:【玩家名】"), nullptr);  // only the player's name: nothing to translate
  // The scene's labels are there; the privacy panel keeps its texts
  const PoEntry* start = Entry(f, "scene:Button_Start_Label");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->references, std::vector<std::string>{"scene/default.scene.json"});
  for (const PoEntry& e : f.entries) {
    EXPECT_FALSE(e.context.starts_with("scene:PrivacyPolicy") || e.context.starts_with("scene:Button_PrivacyAgree"))
        << e.context;
  }
  EXPECT_NE(out.find("new, 0 orphans"), std::string::npos) << out;
  // No temporary file may remain beside the finished one.
  EXPECT_FALSE(fs::exists(po.string() + ".tmp"));
}

TEST_F(TranslateTest, ReRunKeepsTranslationsMarksChangesAndKeepsOrphans) {
  ASSERT_EQ(Translate({game.string(), "en"}), 0) << err;
  PoFile f = ReadPo();
  Translate(f, Line("prologue", "你好"), "Hello");
  Translate(f, Line("prologue", "雨停了。"), "The rain stopped.");
  Translate(f, Line("end", "再见。"), "Goodbye.");
  Translate(f, "scene:Button_Start_Label", "Start");
  Entry(f, Line("prologue", "你好"))->translatorComments = {"casual"};
  // Puts the translator's work on disk, where the next run has to find it and merge it.
  std::ofstream(po, std::ios::binary) << WritePoFile(f);

  // A line inserted before, one edited, one removed, one duplicated
  WriteStory(
      "#NODE prologue | 序章 | NEXT end\n"
      "新的开头。\n"
      "林：你好\n"
      "雨一直下。\n"
      "林：{好感度}点，<b>记住</b>。\n"
      "@CHOICE 走吧 -> end\n"
      "【玩家名】：等等我。\n"
      "林：快点，【玩家名】。\n"
      "林：你好\n"
      "#NODE end | 终\n");
  ASSERT_EQ(Translate({game.string(), "en"}), 0) << err;
  PoFile g = ReadPo();
  const PoEntry* hello = Entry(g, Line("prologue", "你好"));
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->translation, "Hello");
  EXPECT_FALSE(hello->fuzzy);
  EXPECT_EQ(hello->translatorComments, std::vector<std::string>{"casual"});
  EXPECT_EQ(hello->references, std::vector<std::string>{"resources/Tovalen_AllRoutes.txt:3"});
  // The same text a second time in one node gets the suffix ":2" and starts untranslated; it does
  // not borrow "Hello".
  const PoEntry* again = Entry(g, Line("prologue", "你好") + ":2");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->translation, "");
  // The edited line stood where the old one did: its translation, marked fuzzy
  const PoEntry* rain = Entry(g, Line("prologue", "雨一直下。"));
  ASSERT_NE(rain, nullptr);
  EXPECT_TRUE(rain->fuzzy);
  EXPECT_EQ(rain->translation, "The rain stopped.");
  EXPECT_EQ(rain->previousSource, "雨停了。");
  // The edited line's old entry became the fuzzy one, so it must not also remain as an orphan.
  EXPECT_EQ(Entry(g, Line("prologue", "雨停了。")), nullptr);
  EXPECT_EQ(Entry(g, Line("prologue", "新的开头。"))->translation, "");
  // The removed line is the last entry, obsolete, and named on stderr
  ASSERT_FALSE(g.entries.empty());
  const PoEntry& gone = g.entries.back();
  EXPECT_EQ(gone.context, Line("end", "再见。"));
  EXPECT_TRUE(gone.obsolete);
  EXPECT_EQ(gone.translation, "Goodbye.");
  EXPECT_NE(err.find("orphan " + Line("end", "再见。")), std::string::npos) << err;
  EXPECT_EQ(Entry(g, "scene:Button_Start_Label")->translation, "Start");
  // Translated are 你好 and the start button, fuzzy is the edited rain line, new are 新的开头。 and the
  // second 你好, and the orphan is 再见。, whose "Goodbye." does not count as translated.
  EXPECT_NE(out.find(", 2 translated, 1 fuzzy, 2 new, 1 orphan\n"), std::string::npos) << out;

  // A third run changes nothing
  const std::string before = Read(po);
  ASSERT_EQ(Translate({game.string(), "en"}), 0) << err;
  // Compared byte for byte, so header, entry order, fuzzy mark and orphan must all come out the
  // same when the story has not changed.
  EXPECT_EQ(Read(po), before);
}

TEST_F(TranslateTest, BadInputWritesNothing) {
  EXPECT_EQ(Translate({game.string(), "../en"}), 2);
  EXPECT_NE(err.find("no language tag"), std::string::npos) << err;
  EXPECT_EQ(Translate({game.string()}), 2);
  EXPECT_EQ(Translate({(game / "nothing").string(), "en"}), 2);
  fs::create_directories(po.parent_path());
  std::ofstream(po) << "msgctxt \"a\"\nmsgid \"x\"\n";
  EXPECT_EQ(Translate({game.string(), "en"}), 2);
  EXPECT_NE(err.find("en.po:1: msgid without a msgstr after it (nothing was written)"), std::string::npos) << err;
  // An unreadable .po must stay as it was, because rewriting it would lose the translations it
  // holds.
  EXPECT_EQ(Read(po), "msgctxt \"a\"\nmsgid \"x\"\n");
  EXPECT_FALSE(fs::exists(game / "translations" / ".." / ".." / "en.po"));
}

// lint --lang: each kind of finding where it belongs
TEST_F(TranslateTest, LintNamesWhatTheTranslationLacksOrGetsWrong) {
  ASSERT_EQ(Translate({game.string(), "en"}), 0) << err;
  PoFile f = ReadPo();
  for (PoEntry& e : f.entries) e.translation = "x";  // everything translated
  // Two mistakes in one text: {好感} is not the variable {好感度}, and "</b." does not close the tag.
  // The message checked further down names both as missing.
  Translate(f, Line("prologue", "{好感度}点，<b>记住</b>。"), "{好感} points, <b>remember</b.");
  Translate(f, Line("prologue", "快点，【玩家名】。"), "Hurry up.");
  Entry(f, Line("prologue", "雨停了。"))->translation = "The rain stopped.";
  Entry(f, Line("end", "再见。"))->fuzzy = true;
  Entry(f, "character:林")->source = "林老师";  // as if the name had changed under its id
  PoEntry extra;
  extra.context = Line("end", "删掉了");
  extra.source = "删掉了";
  extra.translation = "Cut";
  f.entries.push_back(extra);
  std::ofstream(po, std::ios::binary) << WritePoFile(f);
  WriteStory(
      std::string(Story).replace(std::string(Story).find("雨停了。"), std::string("雨停了。").size(), "雨还在下。"));
  // Read again for the line numbers, since f still carries those from before the fuzzy mark and
  // the extra entry were written.
  PoFile written = ReadPo();
  auto lineOf = [&written](const std::string& id) {
    for (const PoEntry& e : written.entries) {
      if (e.context == id) return e.line;
    }
    return std::size_t{0};
  };

  // Status 1 means that lint ran and found something; 2 is what the bad calls at the end get.
  ASSERT_EQ(Lint({"--game", game.string(), "--lang", "en", "--json"}), 1) << err;
  std::vector<std::string> got;
  for (const auto& finding : nlohmann::json::parse(out)) {
    // Lint's findings about the story itself are left out, so only the translation's are compared.
    if (!finding["code"].get<std::string>().starts_with("translation-")) continue;
    EXPECT_EQ(finding["file"], po.string());
    got.push_back(std::to_string(finding["line"].get<std::size_t>()) + " " + finding["code"].get<std::string>());
  }
  std::vector<std::string> expected = {
      std::to_string(lineOf(Line("prologue", "雨停了。"))) + " translation-stale",  // changed since translated
      std::to_string(lineOf(Line("prologue", "{好感度}点，<b>记住</b>。"))) + " translation-markup",
      std::to_string(lineOf(Line("prologue", "快点，【玩家名】。"))) + " translation-markup",  // no 【玩家名】
      std::to_string(lineOf(Line("end", "再见。"))) + " translation-stale",                    // fuzzy
      std::to_string(lineOf("character:林")) + " translation-stale",
      std::to_string(lineOf(Line("end", "删掉了"))) + " translation-orphan",
  };
  // Both lists are sorted as text, where "10" comes before "9". That is enough here, as it only
  // makes the comparison independent of the order of the findings. Equality also rules out any
  // seventh translation finding.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected) << out;
  EXPECT_NE(out.find("changed since translated"), std::string::npos);
  EXPECT_NE(out.find("resources/Tovalen_AllRoutes.txt:3"), std::string::npos);
  EXPECT_NE(out.find("missing </b> {好感度};"), std::string::npos) << out;

  // Without --lang nothing of it; an unknown language is an error
  ASSERT_NE(Lint({"--game", game.string(), "--json"}), 2) << err;
  EXPECT_EQ(out.find("translation-"), std::string::npos);
  // No fr.po was ever written, and the message points to the command that creates one.
  EXPECT_EQ(Lint({"--game", game.string(), "--lang", "fr"}), 2);
  EXPECT_NE(err.find("tovalen translate"), std::string::npos) << err;
  EXPECT_EQ(Lint({"--game", game.string(), "--lang", "en/../x"}), 2);
}

}  // namespace
}  // namespace tovalen::app
