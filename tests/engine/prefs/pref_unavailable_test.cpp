// Store files that cannot be used now: locked by another program, read-only, or in a place
// where no file can be made. What can be read is read; a Save that cannot keep its changes
// says so, and the file is never taken for damaged.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/platform/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/prefs/prefs_test_util.hpp"
#include "support/sqlite_faults.hpp"

namespace {

using prefs_test::ReadBytes;
using prefs_test::TempDir;
using prefs_test::WriteBytes;
using tv::PrefStore;
using tv::testing::FaultPlan;
using tv::testing::SqliteFaults;

tv::Log QuietLog() {
  tv::Log log;
  log.echoToStderr = false;
  return log;
}

// What a player who has played a while has: consent, a slot and the automatic save
void WritePlayedStore(const std::string& file) {
  auto store = PrefStore::Open(file, nullptr);
  store->SetInt("consent", 1);
  store->SetString("slot1", "first");
  store->SetString("auto", "latest");
  ASSERT_TRUE(store->Save());
}

// Another program's connection holding the store's lock until released
class HeldLock {
 public:
  explicit HeldLock(const std::string& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  ~HeldLock() { Release(); }
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Short waits, so a lock outlasts them quickly
constexpr PrefStore::OpenOptions Quick{.attempts = 2, .retryDelayMs = 10, .busyTimeoutMs = 50};

TEST(UnavailableStore, LockHeldPastEveryRetryLeavesTheFileAndSavesFailUntilItIsFree) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  WritePlayedStore(file);
  const std::string before = ReadBytes(file);
  tv::Log log = QuietLog();
  HeldLock lock(file);
  auto store = PrefStore::Open(file, &log, Quick);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_TRUE(log.Contains("prefs: cannot use " + file + " now"));
  EXPECT_TRUE(store->keys().empty()) << "nothing could be read";
  EXPECT_TRUE(dir.Matching("prefs.sqlite3.corrupt-").empty());

  // Every save fails and says why, the change kept pending
  store->SetString("auto", "this run");
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->lastSaveProblem(), PrefStore::SaveProblem::Busy);
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(store->hasUnsavedChanges());
  EXPECT_TRUE(ReadBytes(file) == before);

  // Once the other program lets go, the next save reaches the file; what this run did not
  // change is kept and now readable
  lock.Release();
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->lastSaveProblem(), PrefStore::SaveProblem::None);
  EXPECT_EQ(store->GetInt("consent"), 1);
  EXPECT_EQ(store->GetString("slot1"), "first");
  store.reset();
  auto reopened = PrefStore::Open(file, &log);
  EXPECT_EQ(reopened->GetString("auto"), "this run");
  EXPECT_EQ(reopened->GetString("slot1"), "first");
  EXPECT_EQ(reopened->GetInt("consent"), 1);
}

TEST(UnavailableStore, LockReleasedWhileTheOpenRetriesIsReadWhole) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  WritePlayedStore(file);
  tv::Log log = QuietLog();
  HeldLock lock(file);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    lock.Release();
  });
  auto store = PrefStore::Open(file, &log, {.attempts = 4, .retryDelayMs = 200, .busyTimeoutMs = 20});
  release.join();
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(store->GetInt("consent"), 1);
  EXPECT_EQ(store->GetString("auto"), "latest");
  store->SetString("auto", "next");
  EXPECT_TRUE(store->Save());
}

struct ReadOnlyCase {
  const char* name;
  bool folderToo;  // no log or index file can be made beside it either
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

// A read-only file (simulated in the file layer, so it holds for root too) is read whole;
// only saving is impossible
TEST_P(ReadOnlyStore, IsReadWholeAndEverySaveFails) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  WritePlayedStore(file);
  const std::string before = ReadBytes(file);
  const std::string folder = dir.path().string();
  tv::Log log = QuietLog();
  {
    SqliteFaults faults({.readOnlyFile = file.c_str(), .readOnlyFolder = GetParam().folderToo ? folder.c_str() : nullptr});
    auto store = PrefStore::Open(file, &log, Quick);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Contains("is read-only")) << log.entries()[0].text;
    EXPECT_EQ(store->GetInt("consent"), 1);
    EXPECT_EQ(store->GetString("slot1"), "first");
    EXPECT_EQ(store->GetString("auto"), "latest");
    store->SetString("auto", "this run");
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->lastSaveProblem(), PrefStore::SaveProblem::NoAccess);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->GetString("auto"), "this run");
    EXPECT_FALSE(store->Close());
  }
  EXPECT_TRUE(ReadBytes(file) == before);
  EXPECT_TRUE(dir.Matching("prefs.sqlite3.corrupt-").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyStore,
                         ::testing::Values(ReadOnlyCase{"File", false}, ReadOnlyCase{"FileAndFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnavailableStore, NoPlaceForTheFileKeepsValuesInMemoryAndSavesFail) {
  TempDir dir;
  // A regular file where a directory is needed: cannot be created, even by root
  WriteBytes(dir.File("blocker"), "x");
  for (const std::string& path : {dir.File("blocker/prefs.sqlite3"), std::string()}) {
    SCOPED_TRACE("path " + path);
    tv::Log log = QuietLog();
    auto store = PrefStore::Open(path, &log);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Contains("prefs: "));
    store->SetInt("n", 3);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->lastSaveProblem(), PrefStore::SaveProblem::NoAccess);
    EXPECT_EQ(store->GetInt("n"), 3);
  }
  EXPECT_EQ(ReadBytes(dir.File("blocker")), "x");
}

}  // namespace
