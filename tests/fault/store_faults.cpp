// Fault-injection runs of the preference store (tools/fault_tests store): each run opens
// an intact store under one fault configuration, plays the game's pattern of commits (an
// automatic save after every line, a slot overwritten, a new slot), closes it as the game
// does at quit, then reads the file back with the faults off and counts what went wrong.
//
//   store_faults CONFIG RUNS DIR     prints one JSON object of figures
//   store_faults tmpfs FREE_KB DIR    one run on a real small file system (DIR on a tmpfs),
//                                     filled up until FREE_KB are left after the store
//
// Figures: runs; opens that fell back to memory; intact stores moved aside; torn records
// (a stored record that is none of the values written); saves lost without a notice (a
// commit reported as done whose value, or a later one, is not in the file); failed
// commits (each of which the game shows as a notice).
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "support/sqlite_faults.hpp"

namespace fs = std::filesystem;
using json = nlohmann::json;
using tv::testing::FaultPlan;

namespace {

constexpr int Lines = 121;

const std::map<std::string, FaultPlan> Configs = {
    {"pread-5", {.readFailRate = 0.05}},
    {"pread-20", {.readFailRate = 0.20}},
    {"short-read-30", {.shortReadRate = 0.30}},
    {"pwrite-5", {.writeFailRate = 0.05}},
    {"pwrite-20", {.writeFailRate = 0.20}},
    {"fsync-5", {.syncFailRate = 0.05}},
    {"fsync-20", {.syncFailRate = 0.20}},
    {"open-5", {.openFailRate = 0.05}},
    {"mixed-3", {.readFailRate = 0.03, .shortReadRate = 0.03, .writeFailRate = 0.03, .syncFailRate = 0.03,
                 .openFailRate = 0.03}},
    {"disk-200k", {.freeBytes = 200 * 1024}},
    {"disk-16k", {.freeBytes = 16 * 1024}},
    {"disk-0", {.freeBytes = 0}},
};

std::string Record(int line) {
  return R"({"nodeId":"chapter_)" + std::to_string(line / 10) + R"(","lineIndex":)" + std::to_string(line) +
         R"(,"playerName":"林","bgId":"cafe","bgmId":"daily","ambId":""})";
}

int LineOf(const std::string& record) {
  std::size_t at = record.find("\"lineIndex\":");
  return at == std::string::npos ? -1 : std::atoi(record.c_str() + at + 12);
}

// An intact store as a player has it: consent, a name, the automatic save and a slot
void WriteIntactStore(const std::string& file) {
  tv::Log log;
  log.echoToStderr = false;
  auto store = tv::PrefStore::Open(file, &log);
  store->SetInt("consent", 1);
  store->SetString("name", "林");
  store->SetString("auto", Record(0));
  store->SetString("slot1", Record(0));
  for (int i = 0; i < 40; ++i) store->SetString("history" + std::to_string(i), std::string(200, 'h'));
  store->Save();
}

}  // namespace

int main(int argc, char** argv) {
  const bool realDisk = argc == 4 && std::string(argv[1]) == "tmpfs";
  if (argc != 4 || (!realDisk && !Configs.contains(argv[1]))) {
    std::fprintf(stderr, "usage: store_faults CONFIG RUNS DIR (configs:");
    for (const auto& [name, plan] : Configs) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, ")\n");
    return 2;
  }
  const std::string config = argv[1];
  const int runs = realDisk ? 1 : std::atoi(argv[2]);
  const fs::path dir = argv[3];
  json figures = {{"config", config}, {"runs", runs}, {"inMemory", 0}, {"movedAside", 0}, {"torn", 0},
                  {"lostWithoutNotice", 0}, {"failedCommits", 0}, {"commits", 0}};
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.sqlite3").string();
    WriteIntactStore(file);
    if (realDisk) {
      // Fill the file system until the given room is left
      const std::uintmax_t keep = static_cast<std::uintmax_t>(std::atoll(argv[2])) * 1024;
      const std::uintmax_t free = fs::space(dir).available;
      if (free > keep) {
        std::FILE* filler = std::fopen((dir / "filler").c_str(), "wb");
        std::string block(4096, 'x');
        for (std::uintmax_t written = 0; filler && written + block.size() <= free - keep; written += block.size()) {
          if (std::fwrite(block.data(), 1, block.size(), filler) != block.size()) break;
        }
        if (filler) std::fclose(filler);
      }
    }

    tv::Log log;
    log.echoToStderr = false;
    int lastAutoSaved = 0, lastSlot1Saved = 0;
    bool slot2Saved = false;
    {
      std::optional<tv::testing::SqliteFaults> faults;
      if (!realDisk) {
        FaultPlan plan = Configs.at(config);
        plan.seed = static_cast<unsigned>(run + 1);
        faults.emplace(plan);
      }
      auto store = tv::PrefStore::Open(file, &log);
      const bool fromFile = store->HasKey("consent");
      if (!fromFile) figures["inMemory"] = figures["inMemory"].get<int>() + 1;
      for (int line = 1; line <= Lines; ++line) {
        store->SetString("auto", Record(line));
        if (line == 60) store->SetString("slot1", Record(line));  // an overwrite
        if (line == 90) store->SetString("slot2", Record(line));  // a new slot
        const bool ok = store->Save();
        figures["commits"] = figures["commits"].get<int>() + 1;
        if (!ok) {
          figures["failedCommits"] = figures["failedCommits"].get<int>() + 1;
          continue;
        }
        if (!fromFile) continue;  // a store in memory claims nothing about the file
        lastAutoSaved = line;
        if (line >= 60) lastSlot1Saved = 60;
        if (line >= 90) slot2Saved = true;
      }
      // Quitting: one more try for what is pending
      if (store->Close() && fromFile) {
        lastAutoSaved = Lines;
        lastSlot1Saved = 60;
        slot2Saved = true;
      }
    }

    // With the faults off (and room again): what the next start finds
    fs::remove(dir / "filler");
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
        figures["movedAside"] = figures["movedAside"].get<int>() + 1;
      }
    }
    tv::Log after;
    after.echoToStderr = false;
    auto store = tv::PrefStore::Open(file, &after);
    for (const char* key : {"auto", "slot1", "slot2"}) {
      if (!store->HasKey(key)) continue;
      const std::string value = store->GetString(key);
      const int line = LineOf(value);
      if (line < 0 || value != Record(line)) figures["torn"] = figures["torn"].get<int>() + 1;
    }
    const bool lost = LineOf(store->GetString("auto")) < lastAutoSaved ||
                      LineOf(store->GetString("slot1")) < lastSlot1Saved || (slot2Saved && !store->HasKey("slot2")) ||
                      store->GetInt("consent") != 1 || store->GetString("name") != "林";
    if (lost) figures["lostWithoutNotice"] = figures["lostWithoutNotice"].get<int>() + 1;
  }
  fs::remove_all(dir);
  std::printf("%s\n", figures.dump().c_str());
  return 0;
}
