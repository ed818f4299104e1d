// Store files that are not readable stores
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <random>

#include "engine/platform/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/prefs/prefs_test_util.hpp"

namespace {

using prefs_test::ReadBytes;
using prefs_test::TempDir;
using prefs_test::WriteBytes;
using tv::PrefStore;

// The fixed seed makes the bytes the same on every run, so a failing case can be repeated. Each
// draw is cut to its low 8 bits.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// A failed ASSERT returns from this helper only, and the calling test goes on with the failure
// recorded.
void ExecSql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real store with enough rows to fill many pages, closed cleanly (no journal left)
void WriteRealStore(const std::string& file) {
  // Declared before the store, so it is destroyed after the store that was given its address.
  tv::Log log;
  log.echoToStderr = false;
  auto store = PrefStore::Open(file, &log);
  // The values alone take 400 * 300 = 120000 bytes, about 29 pages of 4096, so cutting or
  // overwriting part of the file is sure to hit used pages.
  for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
  ASSERT_TRUE(store->Save());
}

// make gets a path in an empty folder and must leave a file with at least one byte there. name
// becomes part of the test's name, so it must be unique and hold only letters and digits.
struct CorruptCase {
  const char* name;
  std::function<void(const std::string& file)> make;
};

class CorruptStore : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptStore, IsMovedAsideWithOneWarningAndAFreshStoreStarts) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  GetParam().make(file);
  // Taken before Open, which renames the file; the copy moved aside is compared with these bytes.
  const std::string original = ReadBytes(file);
  ASSERT_FALSE(original.empty());

  tv::Log log;
  log.echoToStderr = false;
  {
    // The inner scope closes this store before the second Open, so the values checked there come
    // from the file and not from this object.
    auto store = PrefStore::Open(file, &log);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, tv::LogLevel::Warning);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with the prefix.
    EXPECT_EQ(log.entries()[0].text.rfind("prefs: ", 0), 0u) << log.entries()[0].text;
    EXPECT_TRUE(log.Contains("moved it to"));
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->keys().empty());

    std::vector<std::string> moved = dir.Matching("prefs.sqlite3.corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    // Compared inside EXPECT_TRUE, so a failure does not print kilobytes of binary data.
    EXPECT_TRUE(ReadBytes(dir.File(moved[0])) == original) << "the old file is kept unchanged";

    store->SetString("name", "林");
    store->SetInt("n", 5);
    ASSERT_TRUE(store->Save());
  }
  // Drops the warning of the first Open, so that the log shows only what the second one adds.
  log.Clear();
  auto reopened = PrefStore::Open(file, &log);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(reopened->GetString("name"), "林");
  EXPECT_EQ(reopened->GetInt("n"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptStore,
    ::testing::Values(
        CorruptCase{"RandomBytes", [](const std::string& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
        CorruptCase{"ZeroedFile", [](const std::string& f) { WriteBytes(f, std::string(8192, '\0')); }},
        // SQLite alone reads a one-byte file as an empty database
        CorruptCase{"OneByteLeft", [](const std::string& f) { WriteBytes(f, "S"); }},
        CorruptCase{"TruncatedStore",
                    [](const std::string& f) {
                      WriteRealStore(f);
                      std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
                    }},
        // Reads past the end give zeros: without the size check a value changes silently
        CorruptCase{"CutInsideTheLastPage",
                    [](const std::string& f) {
                      WriteRealStore(f);
                      std::filesystem::resize_file(f, std::filesystem::file_size(f) - 1);
                    }},
        CorruptCase{"ValidHeaderGarbagePages",
                    [](const std::string& f) {
                      WriteRealStore(f);
                      std::string bytes = ReadBytes(f);
                      // The first 4096 bytes stay, and with them the SQLite header. The length
                      // does not change either, so only a look at the later pages can find this
                      // damage. The subtraction needs a file longer than 4096 bytes, which the 400
                      // rows ensure.
                      std::string garbage = RandomBytes(bytes.size() - 4096, 2);
                      bytes.replace(4096, garbage.size(), garbage);
                      WriteBytes(f, bytes);
                    }},
        CorruptCase{"OtherDatabase",
                    [](const std::string& f) {
                      // A sound SQLite database, but not a store: it too must be moved aside with
                      // its bytes unchanged.
                      ExecSql(f, "CREATE TABLE scores (player TEXT, points INTEGER);"
                                 "INSERT INTO scores VALUES ('a', 1);");
                    }},
        CorruptCase{"StoreMarkWithOtherTable",
                    [](const std::string& f) {
                      // The table has the expected name but the columns name and data instead of
                      // key and value, so neither the id nor the table name is enough to accept a
                      // file.
                      ExecSql(f, "PRAGMA application_id = 1417039974;"
                                 "CREATE TABLE prefs (name TEXT, data BLOB);");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorruptStore, LeftoverLogOfTheOldFileIsNotKeptForTheFreshStore) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  const std::string oldLog = RandomBytes(4096, 4);
  WriteBytes(file, RandomBytes(4096, 3));
  // SQLite takes a file with this suffix as the write-ahead log of the database beside it, so a
  // leftover could be applied to the fresh store.
  WriteBytes(file + "-wal", oldLog);
  tv::Log log;
  log.echoToStderr = false;
  auto store = PrefStore::Open(file, &log);
  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(store->keys().empty());
  EXPECT_FALSE(ReadBytes(file + "-wal") == oldLog);
  store->SetInt("n", 1);
  EXPECT_TRUE(store->Save());
  store.reset();
  EXPECT_EQ(PrefStore::Open(file, &log)->GetInt("n"), 1);
  // Both Opens write to the same log: the one entry is from the first, and the second added none.
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST(CorruptStore, EmptyFileIsANewStoreNotACorruptOne) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  WriteBytes(file, "");
  tv::Log log;
  log.echoToStderr = false;
  auto store = PrefStore::Open(file, &log);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(dir.Matching("prefs.sqlite3.corrupt-").empty());
}

}  // namespace
