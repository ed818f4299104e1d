/*
 * Checks the preference store in ordinary use: typed values, fallbacks, key repair, listing,
 * saving, reopening, and the choice of the default path. Setting a value changes what the store
 * returns at once, while the file changes only on Save. The file tests therefore set values, save,
 * let the store go out of scope and open the same path again. AwkwardValues, SetAll and
 * ExpectHolds work as a chain: one table of values is written to a store and then read back from
 * it, from a reopened one and from one in memory. Log and directory are declared before the store
 * that uses them, so they outlive it.
 */
#include "engine/prefs/pref_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/platform/log.hpp"
#include "engine/prefs/prefs_test_util.hpp"

namespace {

using prefs_test::TempDir;
using tv::PrefEntry;
using tv::PrefStore;

tv::Log QuietLog() {
  tv::Log log;
  log.echoToStderr = false;
  return log;
}

// Counts warnings alone, so entries of other levels do not upset tests that expect none or exactly
// one.
int WarningCount(const tv::Log& log) {
  int n = 0;
  for (const tv::LogEntry& e : log.entries()) n += e.level == tv::LogLevel::Warning;
  return n;
}

// One value as the test expects to read it back
struct Expected {
  std::string key;
  // Exactly one of the two optionals is set, and it decides the type. ExpectHolds and SetAll
  // dereference text whenever intValue is empty, so an entry with neither would be undefined
  // behaviour.
  std::optional<int> intValue;
  std::optional<std::string> text;
};

// Reads the key through both getters: the matching one must give the value, the other its
// fallback. This shows that the text "12" does not turn into the integer 12. The fallbacks -99 and
// "fallback" must not occur as test values, or a missing value could pass for a stored one.
void ExpectHolds(const PrefStore& store, const Expected& e) {
  SCOPED_TRACE("key " + e.key);
  EXPECT_TRUE(store.HasKey(e.key));
  if (e.intValue) {
    EXPECT_EQ(store.GetInt(e.key, -99), *e.intValue);
    EXPECT_EQ(store.GetString(e.key, "fallback"), "fallback");
  } else {
    EXPECT_EQ(store.GetString(e.key, "fallback"), *e.text);
    EXPECT_EQ(store.GetInt(e.key, -99), -99);
  }
}

// Values that a naive store gets wrong: type affinity ("007", "12" as text), extremes,
// empty and NUL-holding texts, quotes in keys, CJK, and a text spanning many pages
std::vector<Expected> AwkwardValues() {
  // The NUL text is built with an explicit length of 3; from the bare literal the string would end
  // at the NUL and hold just "a".
  return {
      {"int.zero", 0, std::nullopt},
      {"int.min", INT_MIN, std::nullopt},
      {"int.max", INT_MAX, std::nullopt},
      {"text.digits", std::nullopt, "007"},
      {"text.number", std::nullopt, "12"},
      {"text.empty", std::nullopt, ""},
      {"text.nul", std::nullopt, std::string("a\0b", 3)},
      {"text.cjk", std::nullopt, "林小雨，你好\u3000！"},
      {"text.long", std::nullopt, std::string(200000, 'x')},
      {"key'; DROP TABLE prefs; --", std::nullopt, "value'); DELETE FROM prefs; --"},
      {"名字", 7, std::nullopt},
      {"", std::nullopt, "empty key"},
  };
}

void SetAll(PrefStore& store, const std::vector<Expected>& values) {
  for (const Expected& e : values) {
    if (e.intValue) {
      store.SetInt(e.key, *e.intValue);
    } else {
      store.SetString(e.key, *e.text);
    }
  }
}

TEST(PrefStore, ValuesReadBackWithTheirTypesInMemoryAndAfterReopen) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  const std::vector<Expected> values = AwkwardValues();
  tv::Log log = QuietLog();
  {
    // The block closes the store before the file is opened again, so the second half reads what
    // was really written.
    auto store = PrefStore::Open(file, &log);
    ASSERT_TRUE(store->persistent());
    SetAll(*store, values);
    // Checked before Save, so these reads must already see values that are not yet committed.
    for (const Expected& e : values) ExpectHolds(*store, e);
    EXPECT_TRUE(store->Save());
  }
  auto reopened = PrefStore::Open(file, &log);
  ASSERT_TRUE(reopened->persistent());
  // The count shows that no key was merged, dropped or added; ExpectHolds alone would not notice
  // an extra one.
  EXPECT_EQ(reopened->keys().size(), values.size());
  for (const Expected& e : values) ExpectHolds(*reopened, e);
  // The log served both opens, so this covers the first session as well as the reopening.
  EXPECT_EQ(WarningCount(log), 0);

  auto memory = PrefStore::OpenInMemory();
  EXPECT_FALSE(memory->persistent());
  SetAll(*memory, values);
  // With no file behind it, Save still reports success, so callers need no special case for a
  // store in memory.
  EXPECT_TRUE(memory->Save());
  for (const Expected& e : values) ExpectHolds(*memory, e);
}

TEST(PrefStore, MissingKeysGiveTheFallback) {
  auto store = PrefStore::OpenInMemory();
  EXPECT_FALSE(store->HasKey("absent"));
  EXPECT_EQ(store->GetInt("absent"), 0);
  EXPECT_EQ(store->GetInt("absent", 5), 5);
  EXPECT_EQ(store->GetString("absent"), "");
  EXPECT_EQ(store->GetString("absent", "x"), "x");
  EXPECT_EQ(store->HasKey("Absent"), false);
  // Stored as "Key" and looked up as "key", so a comparison that ignores case would fail here.
  store->SetInt("Key", 1);
  EXPECT_FALSE(store->HasKey("key")) << "keys compare exactly";
}

TEST(PrefStore, SettingTheOtherTypeReplacesTheValueAndSurvivesReopen) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  tv::Log log = QuietLog();
  {
    auto store = PrefStore::Open(file, &log);
    store->SetString("a", "text");
    store->SetInt("b", 3);
    // This first commit puts the old types into the file. The second Save must then replace rows
    // of the other type, not just insert new ones.
    ASSERT_TRUE(store->Save());
    store->SetInt("a", 42);
    store->SetString("b", "now text");
    ExpectHolds(*store, {"a", 42, std::nullopt});
    ExpectHolds(*store, {"b", std::nullopt, "now text"});
    ASSERT_TRUE(store->Save());
  }
  auto store = PrefStore::Open(file, &log);
  ExpectHolds(*store, {"a", 42, std::nullopt});
  ExpectHolds(*store, {"b", std::nullopt, "now text"});
}

TEST(PrefStore, EntriesListEveryKeySortedWithTypeAndValue) {
  auto store = PrefStore::OpenInMemory();
  // The keys go in as b, a, c, so the sorted result cannot come from insertion order; c is deleted
  // before any save and must not be listed.
  store->SetString("b", "two");
  store->SetInt("a", 1);
  store->SetInt("c", -3);
  store->DeleteKey("c");
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"a", "b"}));
  std::vector<PrefEntry> entries = store->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_TRUE(entries[0].isInt);
  EXPECT_EQ(entries[0].intValue, 1);
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_FALSE(entries[1].isInt);
  EXPECT_EQ(entries[1].text, "two");
}

TEST(PrefStore, InvalidUtf8IsRepairedOnSet) {
  auto store = PrefStore::OpenInMemory();
  // The byte 0xFF never occurs in UTF-8, and 0xC3 starts a sequence that has no second byte. Each
  // becomes one U+FFFD, so two bad bytes give two replacement characters.
  store->SetString("name", "ab\xff\xc3");
  EXPECT_EQ(store->GetString("name"), "ab\uFFFD\uFFFD");
  // The key is stored in its repaired form, so the raw and the repaired spelling find the same
  // entry and keys() lists it once.
  store->SetInt("k\xfe", 1);
  EXPECT_TRUE(store->HasKey("k\uFFFD"));
  EXPECT_TRUE(store->HasKey("k\xfe")) << "lookups repair the key the same way";
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"k\uFFFD", "name"}));
}

TEST(PrefStore, OnlySavedChangesReachTheFile) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  tv::Log log = QuietLog();
  {
    auto store = PrefStore::Open(file, &log);
    store->SetInt("kept", 1);
    store->SetString("deleted", "x");
    store->SetString("replaced", "old");
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->hasUnsavedChanges());
    // Changed after the last Save and then closed: none of this may persist
    store->SetInt("kept", 2);
    store->SetInt("added", 3);
    store->DeleteKey("deleted");
    store->SetInt("replaced", 4);
    EXPECT_TRUE(store->hasUnsavedChanges());
  }
  {
    auto store = PrefStore::Open(file, &log);
    // "added" is absent and "deleted" is back, so the unsaved insertion and deletion were both
    // dropped when the store closed.
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"deleted", "kept", "replaced"}));
    ExpectHolds(*store, {"kept", 1, std::nullopt});
    ExpectHolds(*store, {"deleted", std::nullopt, "x"});
    ExpectHolds(*store, {"replaced", std::nullopt, "old"});
    // Repeats the deletion that was lost above, this time followed by Save, so that only the
    // commit makes the difference.
    store->DeleteKey("deleted");
    ASSERT_TRUE(store->Save());
  }
  auto store = PrefStore::Open(file, &log);
  EXPECT_FALSE(store->HasKey("deleted")) << "a saved deletion persists";
  EXPECT_EQ(WarningCount(log), 0);
}

TEST(PrefStore, SaveThatCannotWriteKeepsChangesAndRetries) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  tv::Log log = QuietLog();
  auto store = PrefStore::Open(file, &log);
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Save());

  // Another connection holds the write lock, as a second running copy of the game might
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the store's own
  // commit is refused until the ROLLBACK below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("a", 2);
  store->SetString("b", "x");
  EXPECT_FALSE(store->Save());
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(WarningCount(log), 1) << "one warning for a run of failed saves";
  EXPECT_TRUE(log.Contains("prefs: could not save"));
  EXPECT_TRUE(store->hasUnsavedChanges());
  // The store keeps answering with the new value although the file still holds 1.
  EXPECT_EQ(store->GetInt("a"), 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Nothing is set again after the lock is gone, so this Save can only be writing the changes kept
  // from the two failed ones.
  EXPECT_TRUE(store->Save());
  store.reset();
  auto reopened = PrefStore::Open(file, &log);
  EXPECT_EQ(reopened->GetInt("a"), 2);
  EXPECT_EQ(reopened->GetString("b"), "x");
}

TEST(PrefStore, DefaultPathIsKeyedByTheGameIdOrTheCanonicalFolder) {
  TempDir dir;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before the first setenv, which may invalidate the pointers getenv returned. From here
  // on the old pointers are only tested for null, to tell an unset variable from an empty one.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  // Both folders are called "content", so a store path built from the folder name alone would mix
  // up the two games.
  std::filesystem::create_directories(dir.File("a/content"));
  std::filesystem::create_directories(dir.File("b/content"));
  std::filesystem::create_directory_symlink(dir.File("a/content"), dir.File("link"));

  setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
  // An id wins over the folder, and creating nothing is part of the contract
  EXPECT_EQ(PrefStore::DefaultPath("tovalen-demo", dir.File("a/content")),
            dir.File("data/tovalen/tovalen-demo/prefs.sqlite3"));
  EXPECT_EQ(PrefStore::DefaultPath("tovalen-demo", dir.File("b/content")),
            dir.File("data/tovalen/tovalen-demo/prefs.sqlite3"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("data")));
  // Without an id: one store per folder, however it is spelled
  const std::string a = PrefStore::DefaultPath("", dir.File("a/content"));
  // rfind with position 0 matches only at the start, so this is a prefix test; the part after
  // "content-" is left open here.
  EXPECT_EQ(a.rfind(dir.File("data/tovalen/by-path/content-"), 0), 0u) << a;
  // A trailing slash, a dot, a detour through ".." and a symbolic link all lead to a/content and
  // must give the same path.
  for (const std::string& spelling : {dir.File("a/content/"), dir.File("a/content/."), dir.File("a/../a/content"),
                                      dir.File("link")}) {
    EXPECT_EQ(PrefStore::DefaultPath("", spelling), a) << spelling;
  }
  EXPECT_NE(PrefStore::DefaultPath("", dir.File("b/content")), a);
  // A name is one path segment, never a way out of the directory
  EXPECT_EQ(PrefStore::DefaultPath("../../x", ""), dir.File("data/tovalen/.._.._x/prefs.sqlite3"));

  // A relative XDG_DATA_HOME is invalid and ignored
  setenv("XDG_DATA_HOME", "relative", 1);
  // HOME points into the temporary directory, so the path used in place of the rejected variable
  // is predictable.
  setenv("HOME", dir.File("home").c_str(), 1);
  EXPECT_EQ(PrefStore::DefaultPath("demo", ""), dir.File("home/.local/share/tovalen/demo/prefs.sqlite3"));

  // Restores the environment for later tests in the same process, removing a variable that was
  // unset before. The checks above use EXPECT, because a failing ASSERT would return before these
  // lines.
  oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST(PrefStore, OpenCreatesMissingDirectories) {
  TempDir dir;
  tv::Log log = QuietLog();
  // Neither a nor b exists yet; Open has to create both levels before it can create the file.
  const std::string file = dir.File("a/b/prefs.sqlite3");
  auto store = PrefStore::Open(file, &log);
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->path(), file);
  store->SetInt("x", 1);
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
