#include <gtest/gtest.h>

#include "game/records/save_record.hpp"
#include "game/records/save_slots.hpp"
#include "support/records_fixture.hpp"
#include "support/sqlite_faults.hpp"
#include "engine/ui/text.hpp"

#include <sqlite3.h>

#include <optional>

namespace tovalen {
namespace {

// Node a has the indexes 0 to 2 and node b 0 and 1. Lines without a speaker enter the history
// under 旁白.
constexpr const char* ThreeLines = "#NODE a\n林：一\n二\n林：三\n#NODE b\n四\n五";

class Saves : public RecordsFixture {
 protected:
  const std::string AutoKey{TovalenRovuvuDE::AutoSaveKey};
  // Writes the record directly, without the story's Save, so a test can store nodes and indexes
  // that the running game would not produce, and needs no current node.
  void Put(const std::string& key, const VNSave& save) {
    prefs->SetString(key, WriteSaveRecord(save));
    prefs->Save();
  }
};

// The background and music ids are set after Next has shown the line, so only the explicit Save
// can bring them into the record.
TEST_F(Saves, AutosaveDescribesTheShownLineByteForByte) {
  AddRecordsStory(ThreeLines, [](TovalenRovuvuDE& s) { s.playerName = "阿青"; });
  StartGame("a");
  story->Next();
  story->currentBgId = "cafe";
  story->currentBgmId = "daily_loop";
  story->Save(AutoKey);
  EXPECT_EQ(Stored(AutoKey),
            R"({"nodeId":"a","lineIndex":1,"playerName":"阿青","bgId":"cafe","bgmId":"daily_loop","ambId":""})");
  EXPECT_FALSE(prefs->hasUnsavedChanges());
}

TEST_F(Saves, EveryWriteReachesTheFileAtOnce) {
  std::string path = UseFileStore();
  AddRecordsStory(ThreeLines);
  StartGame("a");
  story->Next();
  story->Save(SaveSlotKey(3));
  EXPECT_FALSE(prefs->hasUnsavedChanges());
  // A second connection sees what the game wrote, autosave and slot alike
  auto other = tv::PrefStore::Open(path, nullptr);
  // StartGame shows index 0 and the one Next moves to 1, which the autosave must already hold in
  // the file.
  EXPECT_EQ(ReadSaveRecord(other->GetString(AutoKey)).lineIndex, 1);
  EXPECT_EQ(ReadSaveRecord(other->GetString(SaveSlotKey(3))).nodeId, "a");
}

// Without StartGame there is no current node. Save has to return before it touches the store, or a
// record that names no node would appear.
TEST_F(Saves, SavingWithoutACurrentNodeWritesNothing) {
  AddRecordsStory(ThreeLines);
  story->Save(AutoKey);
  story->Save(SaveSlotKey(1));
  EXPECT_TRUE(prefs->keys().empty());
}

// A missing key must be noticed before any state changes. The single history entry is the line
// StartGame showed.
TEST_F(Saves, LoadingAMissingKeyChangesNothing) {
  AddRecordsStory(ThreeLines);
  StartGame("b");
  EXPECT_FALSE(story->Load(SaveSlotKey(9)));
  EXPECT_EQ(story->currentNode->nodeId, "b");
  EXPECT_EQ(story->history.size(), 1u);
}

TEST_F(Saves, AStoryEndSaveResumesOnTheLastLine) {
  AddRecordsStory(ThreeLines);
  StartGame("a");
  // The first two calls show the indexes 1 and 2; the third runs past the last line and ends the
  // story. The autosave then holds 3, one beyond the last valid index, and the load brings it back
  // to 2.
  for (int i = 0; i < 3; ++i) story->Next();
  EXPECT_EQ(bodyText->text, "剧情已结束。");
  EXPECT_EQ(ReadSaveRecord(Stored(AutoKey)).lineIndex, 3);  // the node's line count

  ASSERT_TRUE(story->Load(AutoKey));
  EXPECT_EQ(story->currentNode->nodeId, "a");
  EXPECT_EQ(story->currentLineIndex, 2);
  EXPECT_EQ(nameText->text, "林");
  EXPECT_EQ(bodyText->text, "三");
}

TEST_F(Saves, AShortenedNodeResumesWithTheIndexClamped) {
  AddRecordsStory(ThreeLines);
  struct Case {
    int index;
    int resumed;
  };
  for (Case c : {Case{7, 2}, Case{1, 1}, Case{-4, 0}}) {
    Put(SaveSlotKey(2), {"a", c.index, "", "", "", ""});
    ASSERT_TRUE(story->Load(SaveSlotKey(2)));
    EXPECT_EQ(story->currentNode->nodeId, "a");
    EXPECT_EQ(story->currentLineIndex, c.resumed);
  }
}

// A game update renamed or removed the saved node: the story start (or the node the
// setting names) with a notice, and the automatic save stays until the player saves again
TEST_F(Saves, ASaveWhoseNodeIsGoneOpensTheStartWithANoticeAndIsKept) {
  struct Case {
    const char* goneSaveNodeId;
    const char* node;
    const char* text;
    const char* notice;
  };
  const Case cases[] = {
      {"", "b", "四", "存档所在的剧情已不存在（游戏可能已更新），已从故事开头开始"},
      {"no_such_node", "b", "四", "存档所在的剧情已不存在（游戏可能已更新），已从故事开头开始"},
      {"a", "a", "一", "存档所在的剧情已不存在（游戏可能已更新），已从“a”开始"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goneSaveNodeId);
    AddRecordsStory(ThreeLines, [&](TovalenRovuvuDE& s) {
      s.startNodeId = "b";
      s.goneSaveNodeId = c.goneSaveNodeId;
    });
    const std::string old = WriteSaveRecord({"renamed_chapter", 2, "阿青", "cafe", "daily_loop", ""});
    prefs->SetString(AutoKey, old);
    engine.log.Clear();
    story->ContinueGame();
    ASSERT_NE(story->currentNode, nullptr);
    EXPECT_EQ(story->currentNode->nodeId, c.node);
    EXPECT_EQ(story->currentLineIndex, 0);
    EXPECT_EQ(bodyText->text, c.text);
    EXPECT_EQ(story->playerName, "阿青");
    EXPECT_NE(story->currentBgId, "cafe") << "the old place's background";
    ASSERT_TRUE(story->recordNotice && story->recordNotice->activeInHierarchy());
    EXPECT_EQ(story->recordNoticeLabel->text, c.notice);
    EXPECT_TRUE(engine.log.Contains("save record TovalenRovuvuDE_AutoSave is at node \"renamed_chapter\""));

    story->Next();
    story->ContinueGame();
    EXPECT_EQ(Stored(AutoKey), old) << "kept until the player saves again";
    story->Save(SaveSlotKey(1));
    story->Next();
    EXPECT_NE(Stored(AutoKey), old);
    engine.Destroy(story->recordNotice);
    engine.Destroy(storyElement);
    Step();
  }
}

// A load first starts the node, which shows its first line, and then jumps to the saved line. Both
// enter the history, but lines between them do not, so index 2 adds 一 and 三 without 二. With index
// 0 the same line is added twice, which takes the history from three entries to five.
TEST_F(Saves, LoadingAddsTheFirstAndTheSavedLineToTheHistory) {
  AddRecordsStory(ThreeLines);
  StartGame("b");
  ASSERT_EQ(story->history, (std::vector<std::string>{"旁白：四"}));

  Put(SaveSlotKey(1), {"a", 2, "", "", "", ""});
  ASSERT_TRUE(story->Load(SaveSlotKey(1)));
  EXPECT_EQ(story->history, (std::vector<std::string>{"旁白：四", "林：一", "林：三"}));

  Put(SaveSlotKey(1), {"b", 0, "", "", "", ""});
  ASSERT_TRUE(story->Load(SaveSlotKey(1)));
  EXPECT_EQ(story->history.size(), 5u);
  EXPECT_EQ(story->history[3], "旁白：四");
  EXPECT_EQ(story->history[4], "旁白：四");
  // The lines shown while loading rewrote the autosave; the slot is untouched
  EXPECT_EQ(ReadSaveRecord(Stored(AutoKey)), (VNSave{"b", 0, "zu", "", "", ""}));
  EXPECT_EQ(Stored(SaveSlotKey(1)), WriteSaveRecord({"b", 0, "", "", "", ""}));
}

TEST_F(Saves, LoadRestoresPlayerNameAndSavedBackground) {
  AddRecordsStory("#NODE a\n@BG street\n一\n@BG office\n【玩家名】：二", [](TovalenRovuvuDE& s) {
    s.playerName = "zu";
  });
  Put(SaveSlotKey(1), {"a", 1, "阿青", "cafe", "", ""});
  ASSERT_TRUE(story->Load(SaveSlotKey(1)));
  EXPECT_EQ(story->playerName, "阿青");
  // The speaker is the player name placeholder, so the saved name has to be in place before the
  // line is shown; otherwise the old name would appear here.
  EXPECT_EQ(nameText->text, "阿青");
  EXPECT_EQ(story->currentBgId, "cafe");  // the saved background wins over the lines'

  // An empty saved name keeps the current one; an empty background keeps the line's
  Put(SaveSlotKey(2), {"a", 1, "", "", "", ""});
  ASSERT_TRUE(story->Load(SaveSlotKey(2)));
  EXPECT_EQ(story->playerName, "阿青");
  EXPECT_EQ(story->currentBgId, "office");
}

// Since the key exists, Load succeeds even though nothing in the record is usable. The game is
// moved to the second line of b beforehand, so node a and index 0 can only come from the load.
TEST_F(Saves, AnUnreadableRecordLoadsAsTheStartOfTheFirstNode) {
  AddRecordsStory(ThreeLines);
  StartGame("b");
  story->Next();
  for (const char* stored : {"garbage{", "[]", R"({"nodeId":42,"lineIndex":"x"})"}) {
    SCOPED_TRACE(stored);
    prefs->SetString(SaveSlotKey(4), stored);
    ASSERT_TRUE(story->Load(SaveSlotKey(4)));
    EXPECT_EQ(story->currentNode->nodeId, "a");
    EXPECT_EQ(story->currentLineIndex, 0);
    EXPECT_EQ(story->playerName, "zu");
  }
  // A key holding an integer is no text record either
  prefs->SetInt(SaveSlotKey(5), 12);
  EXPECT_TRUE(story->Load(SaveSlotKey(5)));
  EXPECT_EQ(story->currentNode->nodeId, "a");
}

// The autosave a load writes is the restored position and stage, so the next Continue
// shows the same as this one
TEST_F(Saves, LoadWritesTheAutosaveWithTheRestoredStage) {
  AddRecordsStory("#NODE a\n@BG street\n@BGM daily_loop\n@AMB street\n一\n二\n三");
  // The three stage ids differ from those the script sets on the way to index 2, so an equal
  // autosave shows that the saved stage replaced the script's.
  const VNSave saved{"a", 2, "阿青", "rain_street", "ending_tovalen", "rain"};
  // The second key is the autosave itself, which the load both reads and rewrites.
  for (const std::string& key : {SaveSlotKey(1), AutoKey}) {
    SCOPED_TRACE(key);
    Put(key, saved);
    ASSERT_TRUE(story->Load(key));
    EXPECT_EQ(ReadSaveRecord(Stored(AutoKey)), saved);
    EXPECT_EQ(story->currentBgmId, "ending_tovalen");
  }
}

// Counts over the whole log so far. The comparison yields a bool, which adds 1 for a warning
// containing the fragment and 0 otherwise.
int Warnings(const tv::Log& log, const std::string& fragment) {
  int n = 0;
  for (const tv::LogEntry& e : log.entries()) n += e.level == tv::LogLevel::Warning && e.text.find(fragment) != std::string::npos;
  return n;
}

// A damaged autosave plays from the start with one warning, and stays as stored until the
// player starts over or loads a readable save
TEST_F(Saves, ADamagedAutosaveIsReportedAndKeptUntilThePlayerStartsOver) {
  AddRecordsStory(ThreeLines, [](TovalenRovuvuDE& s) { s.askNameBeforeNewGame = false; });
  // The text breaks off inside a member name. The intact nodeId "b" is lost with the rest, which
  // is why the game continues at node a.
  const std::string damaged = R"({"nodeId":"b","lineIn)";
  prefs->SetString(AutoKey, damaged);
  story->ContinueGame();
  EXPECT_EQ(story->currentNode->nodeId, "a");
  story->Next();
  story->Next();
  // Continuing again reads the same damaged text a second time, yet the warning count below stays
  // at 1.
  story->ContinueGame();
  story->Next();
  EXPECT_EQ(Stored(AutoKey), damaged);
  EXPECT_EQ(Warnings(engine.log, "save record TovalenRovuvuDE_AutoSave is damaged"), 1);

  // A readable slot replaces it
  Put(SaveSlotKey(1), {"b", 1, "", "", "", ""});
  ASSERT_TRUE(story->Load(SaveSlotKey(1)));
  EXPECT_EQ(ReadSaveRecord(Stored(AutoKey)).nodeId, "b");

  // So does a new game
  prefs->SetString(AutoKey, damaged);
  story->ContinueGame();
  story->StartNewGame();
  EXPECT_EQ(ReadSaveRecord(Stored(AutoKey)).nodeId, "a");
  // Ordinary autosaving is back after the new game, so this step is recorded as index 1.
  story->Next();
  EXPECT_EQ(ReadSaveRecord(Stored(AutoKey)).lineIndex, 1);
}

TEST_F(Saves, ADamagedSlotIsReportedOnceWhereverItIsRead) {
  AddRecordsStory(ThreeLines);
  StartGame("b");
  // This is valid JSON but not an object, which counts as damage. Two labels and one load read it,
  // and together they log one warning.
  prefs->SetString(SaveSlotKey(3), "[1,2]");
  story->GetSlotButtonLabel(3);
  story->GetSlotButtonLabel(3);
  ASSERT_TRUE(story->Load(SaveSlotKey(3)));
  EXPECT_EQ(Warnings(engine.log, "save record TovalenRovuvuDE_Save_3 is damaged"), 1);
  // Missing or mistyped members are no damage
  prefs->SetString(SaveSlotKey(4), R"({"nodeId":7})");
  story->GetSlotButtonLabel(4);
  // The fragment names no key here, so the total would rise to 2 if slot 4 were reported.
  EXPECT_EQ(Warnings(engine.log, "is damaged"), 1);
}

// The return value says that a record was found, not that a line was shown. The player name is
// restored even when there is no node to go to.
TEST_F(Saves, LoadWithoutNodesReturnsTrueAndShowsNothing) {
  AddRecordsStory("// no nodes");
  Put(SaveSlotKey(1), {"a", 1, "阿青", "", "", ""});
  EXPECT_TRUE(story->Load(SaveSlotKey(1)));
  EXPECT_EQ(story->currentNode, nullptr);
  EXPECT_EQ(story->playerName, "阿青");
}

// With loading on awake turned off, Load has to parse the script itself before it can look up node
// b.
TEST_F(Saves, LoadParsesTheScriptWhenNoneIsLoaded) {
  AddRecordsStory(ThreeLines, [](TovalenRovuvuDE& s) { s.loadScriptOnAwake = false; });
  ASSERT_FALSE(story->isLoaded);
  Put(SaveSlotKey(1), {"b", 1, "", "", "", ""});
  ASSERT_TRUE(story->Load(SaveSlotKey(1)));
  EXPECT_TRUE(story->isLoaded);
  EXPECT_EQ(bodyText->text, "五");
}

TEST_F(Saves, ContinueResumesFromTheAutosave) {
  AddRecordsStory(ThreeLines);
  StartGame("a");
  story->Next();
  // Menu flag, node and text are reset by hand, so what appears after ContinueGame has to come
  // from the autosave at index 1.
  story->inMenu = true;
  story->currentNode = nullptr;
  bodyText->text.clear();
  story->ContinueGame();
  EXPECT_FALSE(story->inMenu);
  ASSERT_NE(story->currentNode, nullptr);
  EXPECT_EQ(story->currentNode->nodeId, "a");
  EXPECT_EQ(bodyText->text, "二");
}

// The start node is deliberately not the first node of the script, which tells a new game at
// startNodeId from a fallback to node a.
TEST_F(Saves, ContinueWithoutAnAutosaveStartsANewGame) {
  AddRecordsStory(ThreeLines, [](TovalenRovuvuDE& s) {
    s.askNameBeforeNewGame = false;
    s.startNodeId = "b";
  });
  ASSERT_FALSE(prefs->HasKey(AutoKey));
  story->ContinueGame();
  EXPECT_FALSE(story->inMenu);
  ASSERT_NE(story->currentNode, nullptr);
  EXPECT_EQ(story->currentNode->nodeId, "b");
  EXPECT_EQ(bodyText->text, "四");
  EXPECT_EQ(ReadSaveRecord(Stored(AutoKey)).nodeId, "b");
}

TEST_F(Saves, ASaveThatCannotBeCommittedSaysSoAndIsRetried) {
  const std::string path = UseFileStore();
  AddRecordsStory(ThreeLines);
  StartGame("a");
  ASSERT_FALSE(prefs->hasUnsavedChanges());
  auto notice = [&]() -> const tv::Element* { return engine.FindActiveElement("RecordNotice"); };
  EXPECT_EQ(notice(), nullptr);
  {
    tv::testing::SqliteFaults faults({.writeFailRate = 1.0});
    story->Next();                      // the automatic save fails
    story->Save(SaveSlotKey(2));        // and so does a slot save
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->GetComponentInChildren<tv::Text>(false)->text, "存档失败：读写存储时出错");
    EXPECT_TRUE(prefs->hasUnsavedChanges());
  }
  EXPECT_EQ(TovalenRovuvuDE::SaveFailedNoticeText(tv::PrefStore::SaveProblem::NoSpace), "存档失败：存储空间不足");
  // The next commit carries what failed before; the notice goes after a few seconds
  story->Next();
  EXPECT_FALSE(prefs->hasUnsavedChanges());
  auto other = tv::PrefStore::Open(path, nullptr);
  EXPECT_EQ(ReadSaveRecord(other->GetString(SaveSlotKey(2))).lineIndex, 1);
  EXPECT_EQ(ReadSaveRecord(other->GetString(AutoKey)).lineIndex, 2);
  StepSeconds(4);
  EXPECT_EQ(notice(), nullptr);
}

// On the writer thread the failure is learnt after the line is shown: the notice follows
// within a few frames, without another line, and the retry carries the failed record
TEST_F(Saves, ACommitThatFailsOnTheWriterThreadSaysSoAndIsRetried) {
  const std::string path = UseFileStore();
  prefs->StartWriter();
  AddRecordsStory(ThreeLines);
  StartGame("a");
  prefs->Flush();  // the first line's commit, before the faults change SQLite's calls
  auto notice = [&]() -> const tv::Element* { return engine.FindActiveElement("RecordNotice"); };
  {
    tv::testing::SqliteFaults faults({.writeFailRate = 1.0});
    story->Next();
    prefs->Flush();
    ASSERT_TRUE(StepUntil([&] { return notice() != nullptr; }, 10));
    EXPECT_EQ(notice()->GetComponentInChildren<tv::Text>(false)->text, "存档失败：读写存储时出错");
    EXPECT_TRUE(prefs->hasUnsavedChanges());
    EXPECT_TRUE(story->ProgressAtRisk());
  }
  story->Save(SaveSlotKey(2));
  prefs->Flush();
  EXPECT_FALSE(prefs->hasUnsavedChanges());
  auto other = tv::PrefStore::Open(path, nullptr);
  EXPECT_EQ(ReadSaveRecord(other->GetString(AutoKey)).lineIndex, 1);
  EXPECT_EQ(ReadSaveRecord(other->GetString(SaveSlotKey(2))).lineIndex, 1);
}

// A store that cannot be written now (another program holds its lock, or the file is
// read-only) is read as far as it can be, and the first save and every later one say so
TEST_F(Saves, AStoreThatCannotBeWrittenSaysSoAtTheFirstSaveAndAfter) {
  struct Case {
    const char* name;
    bool locked;  // else read-only
    const char* notice;
    int resumedLine;  // Continue: the autosave read from the file, or a new game
  };
  const Case cases[] = {
      {"locked", true, "存档失败：存档正被另一个程序占用", 0},
      {"read-only", false, "存档失败：没有写入存档的权限", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = UseFileStore();
    AddRecordsStory(ThreeLines, [](TovalenRovuvuDE& s) {
      s.askNameBeforeNewGame = false;
      s.startNodeId = "a";
    });
    Put(AutoKey, {"a", 1, "阿青", "", "", ""});
    const std::string stored = Stored(AutoKey);
    // Closed, as at quit; the next launch finds the file so
    engine.prefs = nullptr;
    prefs.reset();
    sqlite3* holder = nullptr;
    std::optional<tv::testing::SqliteFaults> readOnly;
    if (c.locked) {
      ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                SQLITE_OK);
    } else {
      readOnly.emplace(tv::testing::FaultPlan{.readOnlyFile = path.c_str()});
    }
    prefs = tv::PrefStore::Open(path, &engine.log, {.attempts = 2, .retryDelayMs = 10, .busyTimeoutMs = 30});
    engine.prefs = prefs.get();

    story->ContinueGame();
    EXPECT_EQ(story->currentLineIndex, c.resumedLine);
    auto shown = [&] { return story->recordNotice && story->recordNotice->activeInHierarchy(); };
    ASSERT_TRUE(shown()) << "the first save says it failed";
    EXPECT_EQ(story->recordNoticeLabel->text, c.notice);
    StepSeconds(4);
    EXPECT_FALSE(shown());
    story->Next();
    EXPECT_TRUE(shown()) << "and so does every later one";

    readOnly.reset();
    if (holder) {
      sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(holder);
    }
    auto other = tv::PrefStore::Open(path, nullptr);
    EXPECT_EQ(other->GetString(AutoKey), stored);
    engine.Destroy(story->recordNotice);
    engine.Destroy(storyElement);
    Step();
  }
}

// With no story script the fallback story plays; nothing of it reaches the store, so
// the player's records stay for the fixed game
TEST_F(Saves, TheFallbackStoryWritesNothing) {
  AddRecordsStory("", [](TovalenRovuvuDE& s) {
    s.askNameBeforeNewGame = false;
    s.skipSeenOnly = true;  // seen lines are marked in the store
  });
  ASSERT_TRUE(story->playingFallbackStory);
  EXPECT_TRUE(engine.log.Contains("story: no story script ("));
  Put(AutoKey, {"prologue", 21, "阿青", "cafe", "", ""});
  Put(SaveSlotKey(1), {"chapter_03", 4, "阿青", "", "", ""});
  const std::vector<tv::PrefEntry> before = prefs->Entries();

  story->ContinueGame();
  EXPECT_EQ(bodyText->text, "没有读取到剧情 TXT。请把 Tovalen_AllRoutes.txt 拖到 Script Asset。");
  story->Next();
  story->Save(SaveSlotKey(1));
  story->Save(SaveSlotKey(2));
  const tv::Element* notice = engine.FindActiveElement("RecordNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetComponentInChildren<tv::Text>(false)->text, "存档失败：没有读取到剧情，不能存档");
  ASSERT_TRUE(story->Load(SaveSlotKey(1)));
  story->StartNewGame();
  story->Next();

  const std::vector<tv::PrefEntry> after = prefs->Entries();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].key, before[i].key);
    EXPECT_EQ(after[i].text, before[i].text) << after[i].key;
  }
}

}  // namespace
}  // namespace tovalen
