// The store under injected I/O faults: failing and short reads, failing writes and syncs,
// and a disk that fills up (support/sqlite_faults.hpp replaces SQLite's system calls)
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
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

// Each call gives a separate log, so a test can count the entries of one run alone.
tv::Log QuietLog() {
  tv::Log log;
  log.echoToStderr = false;
  return log;
}

// The keys left after WriteStore, which first writes 100 more and then deletes them.
constexpr int StoreKeys = 300;

// A store of many pages with free pages inside (deleted keys), closed cleanly
void WriteStore(const std::string& file) {
  tv::Log log = QuietLog();
  auto store = PrefStore::Open(file, &log);
  for (int i = 0; i < StoreKeys + 100; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
  // This commit has to come before the deletions: pages become free in the file only if key300 to
  // key399 were already stored there.
  ASSERT_TRUE(store->Save());
  for (int i = StoreKeys; i < StoreKeys + 100; ++i) store->DeleteKey("key" + std::to_string(i));
  ASSERT_TRUE(store->Save());
}

// The count rules out extra keys, and the loop then compares each value in full. For example,
// key28 must hold 300 times 'c', as 28 % 26 is 2.
bool HoldsTheWholeStore(const PrefStore& store) {
  if (store.keys().size() != StoreKeys) return false;
  for (int i = 0; i < StoreKeys; ++i) {
    if (store.GetString("key" + std::to_string(i)) != std::string(300, 'a' + i % 26)) return false;
  }
  return true;
}

std::uintmax_t SizeOnDisk(const std::string& file) {
  std::uintmax_t total = 0;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ec;
    // With an error code, a side file that does not exist is skipped instead of throwing.
    std::uintmax_t size = std::filesystem::file_size(file + suffix, ec);
    if (!ec) total += size;
  }
  return total;
}

TEST(PrefStoreFaults, ReadFailuresNeverMoveAnIntactStoreAside) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  WriteStore(file);
  int opened = 0, inMemory = 0;
  for (unsigned run = 0; run < 300; ++run) {
    tv::Log log = QuietLog();
    {
      // Each run has its own seed, so the faults fall on different reads but can be repeated from
      // the run number in the message. With no retry delay, 300 runs stay quick.
      SqliteFaults faults({.readFailRate = 0.05, .shortReadRate = 0.05, .seed = run});
      auto store = PrefStore::Open(file, &log, {.retryDelayMs = 0});
      faults.Pause();
      if (HoldsTheWholeStore(*store)) {
        ++opened;
        EXPECT_EQ(log.entries().size(), 0u) << "run " << run;
      } else {
        // Cannot read now, even after the retries: empty for this run, one warning, the file
        // kept for the next start
        ++inMemory;
        EXPECT_TRUE(store->keys().empty()) << "run " << run << ": a store is read whole or not at all";
        EXPECT_EQ(log.entries().size(), 1u) << "run " << run;
        EXPECT_TRUE(log.Contains("prefs: cannot use")) << "run " << run << ": " << log.entries()[0].text;
      }
    }
    // Stops at the first move, since later runs would open a fresh store and no longer test the
    // intact one.
    ASSERT_TRUE(dir.Matching("prefs.sqlite3.corrupt-").empty()) << "run " << run << " moved the intact store aside";
  }
  // Both outcomes must occur: without a full read the retries prove nothing, and without a failed
  // one the faults were too weak.
  EXPECT_GT(opened, 0);
  EXPECT_GT(inMemory, 0) << "the faults never hit a read";
  tv::Log log = QuietLog();
  EXPECT_TRUE(HoldsTheWholeStore(*PrefStore::Open(file, &log)));
}

TEST(PrefStoreFaults, FailedWritesAndSyncsNeverTearACommitOrPassForSaved) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  tv::Log log = QuietLog();
  auto store = PrefStore::Open(file, &log);
  store->SetInt("n", 0);
  store->SetString("record", "0");
  // A first commit without faults, so the table exists for the reader below and lastSaved = 0 is a
  // value the file can hold.
  ASSERT_TRUE(store->Save());
  SqliteFaults faults({.writeFailRate = 0.05, .syncFailRate = 0.05, .seed = 3});
  int saved = 0, failed = 0, lastSaved = 0;
  for (int i = 1; i <= 300; ++i) {
    store->SetInt("n", i);
    // The record begins with the same number as n, and its length varies so that commits differ in
    // size: i = 7 adds no dots, i = 300 adds 6 * 900 = 5400.
    store->SetString("record", std::to_string(i) + std::string(static_cast<std::size_t>(i % 7) * 900, '.'));
    const bool ok = store->Save();
    ok ? ++saved : ++failed;
    if (ok) lastSaved = i;
    EXPECT_EQ(store->hasUnsavedChanges(), !ok);
    if (!ok) {
      EXPECT_NE(store->lastSaveProblem(), PrefStore::SaveProblem::None);
    }

    // What another start would read now: one whole commit, at least the last one reported
    faults.Pause();
    // A plain SQLite connection sees what is in the file, while the store itself would answer with
    // its pending values.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT (SELECT value FROM prefs WHERE key = 'n'), "
                                         "(SELECT value FROM prefs WHERE key = 'record')", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int n = sqlite3_column_int(st, 0);
    // Copied now, because SQLite frees the text when the statement is finalized.
    const std::string record = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    // Closed before the next Save, so the reader holds no lock that could make it fail for another
    // reason.
    sqlite3_close(reader);
    // A Save that reports failure may still have reached the file: if 41 was saved and 42 failed,
    // both 41 and 42 are accepted.
    EXPECT_TRUE(n == lastSaved || n == i) << "commit " << i << " read " << n << ", last saved " << lastSaved;
    // Cuts the dots off: "9" with 1800 dots gives "9". Without dots find returns npos, and substr
    // keeps the whole text.
    EXPECT_EQ(record.substr(0, record.find('.')), std::to_string(n)) << "torn commit " << i;
    faults.Resume();
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(saved, 0);
  faults.Pause();
  // Without faults, Close commits whatever the last Save left pending, so the file ends at 300
  // even if that Save failed.
  EXPECT_TRUE(store->Close());
  EXPECT_EQ(PrefStore::Open(file, &log)->GetInt("n"), 300);
}

TEST(PrefStoreFaults, FullDiskStaysReadableAndSaysWhy) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  tv::Log log = QuietLog();
  {
    // The game's pattern: an automatic save after every line, now and then a slot
    auto store = PrefStore::Open(file, &log);
    std::uintmax_t largest = 0;
    for (int line = 0; line < 121; ++line) {
      store->SetString("auto", R"({"nodeId":"chapter_)" + std::to_string(line / 10) + R"(","lineIndex":)" +
                                   std::to_string(line) + R"(,"playerName":"林","bgId":"cafe","bgmId":"","ambId":""})");
      if (line % 20 == 0) store->SetString("slot" + std::to_string(line / 20), store->GetString("auto"));
      ASSERT_TRUE(store->Save());
      // Measured after every save, because side files can shrink or vanish later and the final
      // size would hide a peak.
      largest = std::max(largest, SizeOnDisk(file));
    }
    EXPECT_LT(largest, 160u * 1024) << "the files grew by far more than the values";
  }

  // No free space at all: the store is still read, and a save says the disk is full
  SqliteFaults faults({.freeBytes = 0});
  auto store = PrefStore::Open(file, &log);
  ASSERT_TRUE(store->persistent());
  EXPECT_EQ(store->GetString("slot6").find(R"("lineIndex":120)") != std::string::npos, true) << store->GetString("slot6");
  store->SetString("slot7", "new");
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->lastSaveProblem(), PrefStore::SaveProblem::NoSpace);
  EXPECT_TRUE(store->hasUnsavedChanges());

  // Space again: the pending change goes out with the next commit
  faults.plan().freeBytes = 1 << 20;
  store->SetInt("later", 1);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->lastSaveProblem(), PrefStore::SaveProblem::None);
  store.reset();
  faults.Pause();
  auto reopened = PrefStore::Open(file, &log);
  EXPECT_EQ(reopened->GetString("slot7"), "new");
  EXPECT_EQ(reopened->GetInt("later"), 1);
}

TEST(PrefStoreFaults, CloseCommitsWhatAFailedSaveLeftPending) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  tv::Log log = QuietLog();
  auto store = PrefStore::Open(file, &log);
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Save());
  {
    // Every write fails until this scope ends, so the Close after it is the first chance to commit
    // a = 2.
    SqliteFaults faults({.writeFailRate = 1.0});
    store->SetInt("a", 2);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->lastSaveProblem(), PrefStore::SaveProblem::IoError);
  }
  EXPECT_TRUE(store->Close());
  EXPECT_FALSE(store->hasUnsavedChanges());
  EXPECT_EQ(PrefStore::Open(file, &log)->GetInt("a"), 2);

  // A close that cannot save either says what was lost
  {
    SqliteFaults faults({.writeFailRate = 1.0});
    store->SetInt("a", 3);
    EXPECT_FALSE(store->Close());
  }
  EXPECT_TRUE(log.Contains("could not be saved to " + file + " before closing"));
  // The file keeps the last commit that succeeded; the lost 3 leaves no trace.
  EXPECT_EQ(PrefStore::Open(file, &log)->GetInt("a"), 2);
}

}  // namespace
