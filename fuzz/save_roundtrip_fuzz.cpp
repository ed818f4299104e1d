// Save -> load round trip: a record of arbitrary texts and line index, written and read
// back, equals the original (texts with invalid UTF-8 come back repaired, as documented).
#include <cstddef>
#include <cstdint>

#include "engine/text/utf8.hpp"
#include "fuzz_check.hpp"
#include "game/records/save_record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  tovalen::VNSave save;
  save.lineIndex = in.Int();
  save.nodeId = in.Text();
  save.playerName = in.Text();
  save.bgId = in.Text();
  save.bgmId = in.Text();
  save.ambId = in.Text();

  tovalen::VNSave expected = save;
  for (std::string* s : {&expected.nodeId, &expected.playerName, &expected.bgId, &expected.bgmId, &expected.ambId}) {
    *s = tv::text::RepairUtf8(*s);
  }
  std::string stored = tovalen::WriteSaveRecord(save);
  FUZZ_CHECK(stored.find('\n') == std::string::npos, "the stored form is one line");
  FUZZ_CHECK(tovalen::ReadSaveRecord(stored) == expected, "a record written and read back equals the original");
  FUZZ_CHECK(tovalen::WriteSaveRecord(expected) == stored, "writing the repaired record gives the same stored form");
  return 0;
}
