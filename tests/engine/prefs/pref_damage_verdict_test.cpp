// When a store is taken for damaged: only when three fresh connections each find the same
// damage twice, and never for a check that names a failed read. Each case below gets
// through exactly one of these guards, so it fails when that guard goes.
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
using Garble = FaultPlan::Garble;

constexpr int StoreKeys = 200;
// A leaf of the table's tree (the schema is page 1, the table's root page 2)
constexpr int LeafPage = 5;

// Many pages, and free ones among them (deleted keys), closed cleanly
void WriteStore(const std::string& file) {
  auto store = PrefStore::Open(file, nullptr);
  for (int i = 0; i < StoreKeys + 100; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
  ASSERT_TRUE(store->Save());
  for (int i = StoreKeys; i < StoreKeys + 100; ++i) store->DeleteKey("key" + std::to_string(i));
  ASSERT_TRUE(store->Save());
}

// The first page of the list of free pages, from the database header; the check reports
// a failed read of it as a row ("failed to get page N") and carries on
int FreeListPage(const std::string& file) {
  const std::string bytes = prefs_test::ReadBytes(file);
  int page = 0;
  for (int i = 32; i < 36; ++i) page = page * 256 + static_cast<unsigned char>(bytes.at(i));
  return page;
}

bool HoldsTheWholeStore(const PrefStore& store) {
  if (store.keys().size() != StoreKeys) return false;
  for (int i = 0; i < StoreKeys; ++i) {
    if (store.GetString("key" + std::to_string(i)) != std::string(300, 'a' + i % 26)) return false;
  }
  return true;
}

enum class Outcome { Read, LeftForLater, MovedAside };

struct VerdictCase {
  const char* name;
  FaultPlan plan;
  Outcome outcome;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class DamageVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(DamageVerdict, IsReachedOnlyWhenEveryCheckAgrees) {
  const VerdictCase& c = GetParam();
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  WriteStore(file);
  FaultPlan plan = c.plan;
  if (plan.unreadablePage < 0) {
    plan.unreadablePage = FreeListPage(file);
    ASSERT_GT(plan.unreadablePage, 1) << "the store has no free page";
  }
  tv::Log log;
  log.echoToStderr = false;
  {
    SqliteFaults faults(plan);
    auto store = PrefStore::Open(file, &log, {.retryDelayMs = 0});
    faults.Pause();
    ASSERT_GT(faults.counts().garbledReads + faults.counts().unreadableReads, 0) << "the fault never hit a read";
    const bool movedAside = !dir.Matching("prefs.sqlite3.corrupt-").empty();
    switch (c.outcome) {
      case Outcome::Read:
        EXPECT_FALSE(movedAside) << "an intact store was moved aside";
        EXPECT_TRUE(HoldsTheWholeStore(*store));
        EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
        break;
      case Outcome::LeftForLater:
        EXPECT_FALSE(movedAside) << "an intact store was moved aside";
        EXPECT_TRUE(log.Contains("prefs: cannot use")) << (log.entries().empty() ? "" : log.entries()[0].text);
        break;
      case Outcome::MovedAside:
        EXPECT_TRUE(movedAside);
        EXPECT_TRUE(log.Contains("moved it to"));
        break;
    }
  }
  if (c.outcome != Outcome::MovedAside) {
    EXPECT_TRUE(HoldsTheWholeStore(*PrefStore::Open(file, nullptr)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamageVerdict,
    ::testing::Values(
        // Damage every connection sees on every check: the verdict the guards let through
        VerdictCase{"GarbledOnEveryRead", {.garbledPage = LeafPage, .garble = Garble::Always}, Outcome::MovedAside},
        // The first connection's two checks agree, the second connection reads the page whole
        VerdictCase{"GarbledForOneConnection", {.garbledPage = LeafPage, .garble = Garble::FirstConnection},
                    Outcome::Read},
        // Every connection's first check finds damage that its second does not
        VerdictCase{"FirstCheckDisagreesWithTheSecond",
                    {.garbledPage = LeafPage, .garble = Garble::FirstReadOfEachConnection}, Outcome::Read},
        // Every check names a page it could not read, and no system error is recorded
        VerdictCase{"CheckNamesAReadError", {.unreadablePage = -1}, Outcome::LeftForLater}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
