/*
 * Turns the arguments of `tovalen export` into one call of the web, Linux or Windows exporter and
 * returns its exit status, or 2 when the arguments do not fit.
 */
#include <cstdio>

#include "app/commands.hpp"
#include "app/export/export_commands.hpp"

namespace tovalen::app {

namespace {

constexpr const char* ExportUsage =
    "usage: tovalen export web GAME OUT [--engine DIR]   a page for any web server: installable, offline, streaming\n"
    "       tovalen export linux GAME OUT                a folder (and OUT.tar.gz) that runs on x86-64 Linux\n"
    "       tovalen export windows GAME OUT [--program FILE]  a folder (and OUT.zip) that runs on 64-bit Windows\n"
    "GAME is a game folder (scene/, resources/); OUT must be new, empty or an earlier export of the same kind.\n"
    "--engine names the browser build of the engine (default: build/web-engine, made by tools/setup --web);\n"
    "--program the Windows program (default: build/windows/tovalen.exe, made by tools/setup --windows).\n";

}  // namespace

int ExportCommand(const Args& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(ExportUsage, stdout);
    return 0;
  }
  std::string engine, program;
  Args rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The value is taken along with the option. An option standing last has no value, fails this
    // test and is reported below as unknown.
    if (args[i] == "--engine" && i + 1 < args.size()) {
      engine = args[++i];
    } else if (args[i] == "--program" && i + 1 < args.size()) {
      program = args[++i];
    } else if (args[i].starts_with("--")) {
      std::fprintf(stderr, "tovalen export: unknown option \"%s\"\n%s", args[i].c_str(), ExportUsage);
      return 2;
    } else {
      rest.push_back(args[i]);
    }
  }
  // Needs exactly the kind, the game and the output folder, in that order; the options may stand
  // anywhere between them.
  const bool known = rest.size() == 3 && (rest[0] == "web" || rest[0] == "linux" || rest[0] == "windows");
  // An option of another kind is refused instead of ignored: --engine goes with web only,
  // --program with windows only.
  if (!known || (rest[0] != "web" && !engine.empty()) || (rest[0] != "windows" && !program.empty())) {
    std::fputs(ExportUsage, stderr);
    return 2;
  }
  if (rest[0] == "web") return ExportWeb(rest[1], rest[2], engine);
  if (rest[0] == "windows") return ExportWindows(rest[1], rest[2], program);
  return ExportLinux(rest[1], rest[2]);
}

}  // namespace tovalen::app
