// Save-record reader: any stored value reads as a record (never throws or crashes), the
// record writes as one line of valid JSON, and that line reads back as the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz_check.hpp"
#include "game/records/save_record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view stored(reinterpret_cast<const char*>(data), size);
  tovalen::VNSave save = tovalen::ReadSaveRecord(stored);
  std::string written = tovalen::WriteSaveRecord(save);
  FUZZ_CHECK(written.find('\n') == std::string::npos, "the stored form is one line");
  FUZZ_CHECK(nlohmann::json::accept(written), "the stored form is valid JSON");
  FUZZ_CHECK(tovalen::ReadSaveRecord(written) == save, "a record read, written and read again is unchanged");
  return 0;
}
