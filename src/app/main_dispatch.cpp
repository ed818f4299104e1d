/*
 * Turns the command line into a call of one subcommand and returns its exit code. Main compares
 * the first argument with the known commands and passes on the arguments after it; with no
 * command, or with an option in its place, the whole list goes to PlayCommand. DefaultGameDir is
 * separate from that: it finds a game folder from the environment or from where the program file
 * lies.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/commands.hpp"
#include "engine/platform/file_read.hpp"
#include "engine/platform/platform.hpp"

namespace tovalen::app {

namespace {

constexpr const char* Usage =
    "usage: tovalen [play] [options]     play a game in a window (default: the bundled demo)\n"
    "       tovalen run PLAY_SCRIPT        play headless, driven by a play script; prints JSON\n"
    "       tovalen new DIR [--title TEXT]  write a small game that plays at once\n"
    "       tovalen lint SCRIPT [--game DIR] [--json] [--publish]\n"
    "       tovalen lint --game DIR [--lang LANG] [--json] [--publish]\n"
    "       tovalen map SCRIPT -o FILE.svg|FILE.png|FILE.dot [--game DIR]\n"
    "       tovalen parse SCRIPT\n"
    "       tovalen export web|linux|windows GAME OUT  a game to publish: a web page, a Linux or Windows folder\n"
    "       tovalen translate GAME LANG    write or update GAME/translations/LANG.po\n"
    "       tovalen lsp                    a language server for editors (stdin/stdout)\n"
    "       tovalen schema                 print the JSON Schema of scene files\n"
    "run `tovalen play --help` for the window options\n";

}  // namespace

std::string DefaultGameDir() {
  // A variable set to empty text counts as unset; another value is returned without checking that
  // the folder exists.
  if (const char* env = std::getenv("TOVALEN_GAME"); env && *env) return env;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = tv::Utf8Path(tv::platform::ExecutablePath());
  // build/<config>/tovalen -> <source>/content; <prefix>/bin/tovalen -> <prefix>/share/tovalen
  for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    // The nearest folder wins, and the root itself is not tried. For /opt/x/bin/tovalen the search
    // looks in /opt/x/bin, then /opt/x, where share/tovalen/scene would match, then /opt.
    if (fs::exists(dir / "content" / "scene", ec)) return tv::PathUtf8(dir / "content");
    if (fs::exists(dir / "share" / "tovalen" / "scene", ec)) return tv::PathUtf8(dir / "share" / "tovalen");
    // <export>/bin/tovalen -> <export>/game (tovalen export linux); <export>/<game>.exe ->
    // <export>/game (tovalen export windows)
    if (fs::exists(dir / "game" / "scene", ec)) return tv::PathUtf8(dir / "game");
  }
  return "content";
}

int Main(int argc, char** argv) {
  Args args(argv + 1, argv + argc);
  std::string_view first = args.empty() ? "" : std::string_view(args[0]);
  // Called just where a command word matched, so there is a first argument to skip.
  auto rest = [&] { return Args(args.begin() + 1, args.end()); };
  if (first == "run") return RunCommand(rest());
  if (first == "lint") return LintCommand(rest());
  if (first == "map") return MapCommand(rest());
  if (first == "parse") return ParseCommand(rest());
  if (first == "new") return NewCommand(rest());
  if (first == "export") return ExportCommand(rest());
  if (first == "translate") return TranslateCommand(rest());
  if (first == "lsp") return LspCommand(rest());
  if (first == "schema") return SchemaCommand(rest());
  if (first == "play") return PlayCommand(rest());
  // Must come before the option test below, which would otherwise send -h and --help to
  // PlayCommand.
  if (first == "-h" || first == "--help" || first == "help") {
    std::fputs(Usage, stdout);
    return 0;
  }
  // Here the first argument is itself an option, so the full list is passed, not the rest.
  if (first.empty() || first.starts_with("-")) return PlayCommand(args);
  std::fprintf(stderr, "tovalen: unknown command \"%s\"\n%s", args[0].c_str(), Usage);
  return 2;
}

}  // namespace tovalen::app
