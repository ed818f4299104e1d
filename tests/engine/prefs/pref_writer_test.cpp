// Commits on the writer thread: in the order of the Saves, merged but never reordered,
// failures reported once and retried, and nothing handed over lost at Close.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/prefs/prefs_test_util.hpp"
#include "support/sqlite_faults.hpp"

namespace {

using prefs_test::TempDir;
using tv::PrefStore;
using tv::testing::FaultPlan;
using tv::testing::SqliteFaults;

constexpr int Lines = 121;
constexpr int SlotLine = 60, NewSlotLine = 90;

std::unique_ptr<PrefStore> OpenQuiet(const std::string& file, tv::Log& log) {
  log.echoToStderr = false;
  return PrefStore::Open(file, &log);
}

// The game's pattern: an automatic save after every line, a slot overwritten, a new slot
void PlayLines(PrefStore& store, int& failuresReported) {
  for (int line = 1; line <= Lines; ++line) {
    store.SetInt("auto", line);
    if (line == SlotLine) store.SetInt("slot1", line);
    if (line == NewSlotLine) store.SetInt("slot2", line);
    if (!store.Save()) ++failuresReported;
  }
  if (!store.Flush() && !store.PollCommits()) ++failuresReported;
}

TEST(PrefStoreWriter, CommitsReachTheFileInOrder) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  tv::Log log;
  auto store = OpenQuiet(file, log);
  store->StartWriter();
  ASSERT_TRUE(store->hasWriter());
  int failures = 0;
  PlayLines(*store, failures);
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(store->commitsInFlight());
  EXPECT_FALSE(store->hasUnsavedChanges());
  EXPECT_EQ(store->lastSaveProblem(), PrefStore::SaveProblem::None);
  // Flushed: in the file before Close, as a second copy of the game reads it
  tv::Log otherLog;
  auto other = OpenQuiet(file, otherLog);
  EXPECT_EQ(other->GetInt("auto"), Lines);
  EXPECT_EQ(other->GetInt("slot1"), SlotLine);
  EXPECT_EQ(other->GetInt("slot2"), NewSlotLine);
  EXPECT_TRUE(store->Close());
  EXPECT_TRUE(log.entries().empty());
}

// Under every kind of fault the file holds the values of one Save (a slot is never there
// without the automatic saves before it), and what Close reports as saved is in the file
TEST(PrefStoreWriter, FaultsNeverReorderTearOrSilentlyLoseACommit) {
  const std::pair<const char*, FaultPlan> plans[] = {
      {"pwrite-20", {.writeFailRate = 0.20}},
      {"fsync-20", {.syncFailRate = 0.20}},
      {"open-5", {.openFailRate = 0.05}},
      {"mixed-3", {.readFailRate = 0.03, .shortReadRate = 0.03, .writeFailRate = 0.03, .syncFailRate = 0.03,
                   .openFailRate = 0.03}},
      {"disk-16k", {.freeBytes = 16 * 1024}},
  };
  for (const auto& [name, basePlan] : plans) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
      TempDir dir;
      const std::string file = dir.File("prefs.sqlite3");
      {
        tv::Log log;
        auto store = OpenQuiet(file, log);
        store->SetInt("auto", 0);
        ASSERT_TRUE(store->Save());
      }
      tv::Log log;
      bool closed = false;
      int failures = 0;
      {
        FaultPlan plan = basePlan;
        plan.seed = seed;
        SqliteFaults faults(plan);
        auto store = OpenQuiet(file, log);
        if (!store->HasKey("auto")) continue;  // opened in memory: claims nothing about the file
        store->StartWriter();
        PlayLines(*store, failures);
        closed = store->Close();
      }
      tv::Log afterLog;
      auto after = OpenQuiet(file, afterLog);
      const int autoLine = after->GetInt("auto", -1);
      ASSERT_GE(autoLine, 0);
      EXPECT_TRUE(!after->HasKey("slot1") || autoLine >= SlotLine) << autoLine;
      EXPECT_TRUE(!after->HasKey("slot2") || autoLine >= NewSlotLine) << autoLine;
      if (closed) {
        EXPECT_EQ(autoLine, Lines);
        EXPECT_EQ(after->GetInt("slot1"), SlotLine);
        EXPECT_EQ(after->GetInt("slot2"), NewSlotLine);
      } else {
        EXPECT_TRUE(log.Contains("are lost"));
        EXPECT_GT(failures, 0) << "a commit that never succeeded again was reported on the way";
      }
    }
  }
}

TEST(PrefStoreWriter, AFailedCommitIsReportedOnceAndRetried) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  tv::Log log;
  auto store = OpenQuiet(file, log);
  store->SetString("name", "林");
  ASSERT_TRUE(store->Save());
  store->StartWriter();
  {
    SqliteFaults faults({.writeFailRate = 1.0});
    store->SetInt("auto", 1);
    // Reported by the Save itself when the commit failed that fast, else by the poll
    int reported = store->Save() ? 0 : 1;
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->hasUnsavedChanges());
    reported += store->PollCommits() ? 0 : 1;
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(store->lastSaveProblem(), PrefStore::SaveProblem::IoError);
    EXPECT_TRUE(store->PollCommits()) << "reported once";
    EXPECT_TRUE(log.Contains("could not save"));
    // A Save with nothing new still retries what failed, and fails again: reported by
    // that Save or the next poll, whichever comes after the commit
    reported = store->Save() ? 0 : 1;
    store->Flush();
    reported += store->PollCommits() ? 0 : 1;
    EXPECT_EQ(reported, 1);
  }
  store->SetInt("auto", 2);
  store->Save();
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(store->PollCommits());
  EXPECT_FALSE(store->hasUnsavedChanges());
  EXPECT_EQ(store->lastSaveProblem(), PrefStore::SaveProblem::None);
  tv::Log otherLog;
  EXPECT_EQ(OpenQuiet(file, otherLog)->GetInt("auto"), 2);
}

TEST(PrefStoreWriter, CloseCommitsWhatTheThreadCouldNot) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  tv::Log log;
  auto store = OpenQuiet(file, log);
  store->StartWriter();
  {
    SqliteFaults faults({.writeFailRate = 1.0});
    store->SetInt("auto", 7);
    store->SetInt("gone", 1);
    store->Save();
    store->Flush();
  }
  store->DeleteKey("gone");  // newer than what failed
  EXPECT_TRUE(store->Close());
  EXPECT_FALSE(store->hasWriter());
  tv::Log otherLog;
  auto other = OpenQuiet(file, otherLog);
  EXPECT_EQ(other->GetInt("auto"), 7);
  EXPECT_FALSE(other->HasKey("gone"));
}

// The file did not exist when the store opened; another copy of the game made it before
// the thread's first commit: its values are taken in where this store changed nothing
TEST(PrefStoreWriter, ValuesOfAFileMadeMeanwhileAreTakenIn) {
  TempDir dir;
  const std::string file = dir.File("sub/prefs.sqlite3");
  tv::Log log;
  auto store = OpenQuiet(file, log);
  store->StartWriter();
  {
    tv::Log otherLog;
    auto other = OpenQuiet(file, otherLog);
    other->SetString("theirs", "a");
    other->SetString("both", "theirs");
    ASSERT_TRUE(other->Save());
  }
  store->SetString("both", "mine");
  store->Save();
  ASSERT_TRUE(store->Flush());
  EXPECT_TRUE(store->PollCommits());
  EXPECT_EQ(store->GetString("theirs"), "a");
  EXPECT_EQ(store->GetString("both"), "mine");
}

TEST(PrefStoreWriter, StoresWithoutAFileKeepCommittingInPlace) {
  auto memory = PrefStore::OpenInMemory();
  memory->StartWriter();
  EXPECT_FALSE(memory->hasWriter());
  memory->SetInt("a", 1);
  EXPECT_TRUE(memory->Save());
  EXPECT_FALSE(memory->hasUnsavedChanges());
  EXPECT_TRUE(memory->Flush());
}

}  // namespace
