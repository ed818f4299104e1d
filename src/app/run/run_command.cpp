// `tovalen run PLAY_SCRIPT`: plays a game headless at a fixed 1/60 s per frame, driven by
// a play script, printing JSON (dumps, then a summary line).
#include <cstdio>
#include <string>

#include "app/commands.hpp"
#include "app/run/play_runner.hpp"
#include "app/run/play_script.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen::app {

int RunCommand(const Args& args) {
  if (args.size() != 1 || args[0] == "--help") {
    std::fputs("usage: tovalen run PLAY_SCRIPT\n", args.size() == 1 ? stdout : stderr);
    return args.size() == 1 ? 0 : 2;
  }
  // A directory opens as a stream that reads nothing, and a read can fail part-way: both
  // are a play script that cannot be read, never an empty one
  std::string text, error;
  if (!tv::ReadWholeFile(tv::Utf8Path(args[0]), &text, &error)) {
    std::fprintf(stderr, "tovalen run: cannot read %s (%s)\n", args[0].c_str(), error.c_str());
    return 2;
  }
  PlayScript script;
  if (!ParsePlayScript(text, args[0], &script, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  try {
    PlayRunner runner(std::move(script));
    return runner.Run();
  } catch (const PlayScriptError& e) {
    std::fprintf(stderr, "%s\n", e.message.c_str());
    return 2;
  }
}

}  // namespace tovalen::app
