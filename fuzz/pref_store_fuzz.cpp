// The preference store file: any bytes as the file open without a crash (a damaged file
// moved aside, an unreadable one left as it is), every key reads through the typed getters,
// and a value saved to a store that keeps a file reads back after it is opened again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "fuzz_check.hpp"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = fs::temp_directory_path() / ("tovalen-prefs-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.sqlite3";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  tv::Log log;
  log.echoToStderr = false;
  bool kept = false;
  {
    std::unique_ptr<tv::PrefStore> store = tv::PrefStore::Open(file.string(), &log);
    FUZZ_CHECK(store != nullptr, "opening never fails");
    for (const std::string& key : store->keys()) {
      FUZZ_CHECK(store->HasKey(key), "a key listed is there");
      (void)store->GetInt(key, 1);
      (void)store->GetString(key, "x");
    }
    store->SetString("fuzz_key", "值");
    kept = store->persistent() && store->Save() && store->Close();
  }
  if (kept) {
    std::unique_ptr<tv::PrefStore> again = tv::PrefStore::Open(file.string(), &log);
    FUZZ_CHECK(again->GetString("fuzz_key") == "值", "a value saved reads back");
  }
  fs::remove_all(dir);
  return 0;
}
