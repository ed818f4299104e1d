// Play-script reader: any bytes either parse into commands or give one error
// "file:line: reason" naming a line of the script.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/run/play_script.hpp"
#include "fuzz_check.hpp"

// Feeds the raw bytes to ParsePlayScript as one script and checks whichever result comes back, the
// command list or the error text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tovalen::app::PlayScript script;
  std::string error;
  const std::string name = "fuzz.play";
  if (tovalen::app::ParsePlayScript(text, name, &script, &error)) {
    int previous = 0;
    for (const auto& cmd : script.commands) {
      FUZZ_CHECK(!cmd.name.empty(), "a command has a name");
      // Strictly greater, from 0: the first line is at least 1 and no two commands share one.
      FUZZ_CHECK(cmd.line > previous, "commands are in line order");
      previous = cmd.line;
    }
  } else {
    FUZZ_CHECK(error.rfind(name + ":", 0) == 0, "an error starts with the file name");
    std::size_t colon = error.find(':', name.size() + 1);
    FUZZ_CHECK(colon != std::string::npos && colon > name.size() + 1, "an error names a line");
    // For "fuzz.play:12: reason" the colon is at 12, so this takes 2 characters from 10, "12";
    // stoi throws if no number starts there.
    int line = std::stoi(error.substr(name.size() + 1, colon - name.size() - 1));
    FUZZ_CHECK(line >= 1, "the line number is at least 1");
  }
  return 0;
}
