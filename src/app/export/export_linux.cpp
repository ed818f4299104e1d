// `tovalen export linux GAME OUT`: this program, the shared libraries a bare system lacks
// (the binary's own, found with ldd, and the X11 ones SDL loads when it opens a window),
// found through the binary's $ORIGIN/../lib run path, the game with its fonts, and a
// launcher named after the game; packed as OUT.tar.gz beside OUT.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/export/export_commands.hpp"
#include "app/export/export_folder.hpp"

extern char** environ;

namespace tovalen::app {

namespace {

bool StartsWithAny(const std::string& name, std::initializer_list<const char*> prefixes) {
  for (const char* p : prefixes) {
    if (name.rfind(p, 0) == 0) return true;
  }
  return false;
}

// The C library's own: every system has them, of the version it was built for
bool IsSystemLibrary(const std::string& soname) {
  return StartsWithAny(soname, {"ld-linux", "libc.so", "libm.so", "libdl.so", "libpthread.so", "librt.so",
                                "libresolv.so", "libutil.so", "libanl.so", "libnsl.so", "libmvec.so"});
}

// Libraries SDL loads while it runs that a player's system provides or does without:
// graphics drivers, sound servers, input methods, the session bus
bool IsDriverLibrary(const std::string& soname) {
  return StartsWithAny(soname, {"libGL", "libEGL", "libGLES", "libOpenGL", "libvulkan", "libgbm", "libdrm",
                                "libwayland", "libdecor", "libdbus", "libudev", "libpulse", "libasound",
                                "libpipewire", "libjack", "libsndio", "libibus", "libfcitx"});
}

// Runs a program and returns what it printed; false when it could not run or failed
bool Capture(const std::vector<std::string>& argv, std::string* out) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out->append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// soname -> file of every library the file needs, as the dynamic loader resolves them
bool Needed(const fs::path& file, std::map<std::string, fs::path>& found, std::string* error) {
  const std::string fileName = file.string();
  std::string text;
  if (!Capture({"ldd", file.string()}, &text)) {
    *error = "ldd cannot list the libraries of " + file.string();
    return false;
  }
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    // "\tlibX.so.1 => /usr/lib/.../libX.so.1 (0x...)" or "\tlibY.so.2 => not found"
    std::istringstream words(l);
    std::string name, arrow, file;
    if (!(words >> name >> arrow >> file) || arrow != "=>") continue;
    if (file == "not") {
      *error = fileName + " needs " + name + ", which this system lacks";
      return false;
    }
    found.emplace(name, file);
  }
  return true;
}

// The library names a file mentions in its text (those it may dlopen)
std::vector<std::string> MentionedLibraries(const fs::path& file) {
  std::string bytes;
  ReadBytes(file, &bytes);
  std::set<std::string> names;
  auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '+' || c == '-' || c == '.'; };
  // "lib<name>.so.<digits>", standing alone in the file's strings
  for (std::size_t at = bytes.find("lib"); at != std::string::npos; at = bytes.find("lib", at + 3)) {
    if (at > 0 && nameChar(bytes[at - 1])) continue;
    std::size_t end = at;
    while (end < bytes.size() && nameChar(bytes[end])) ++end;
    std::string name = bytes.substr(at, end - at);
    std::size_t so = name.find(".so.");
    if (so == std::string::npos || so + 4 >= name.size() || !std::isdigit(static_cast<unsigned char>(name[so + 4]))) continue;
    if (!std::isdigit(static_cast<unsigned char>(name.back()))) continue;
    names.insert(name);
  }
  return {names.begin(), names.end()};
}

// Where the loader finds a soname on this system (ldconfig's cache); empty when nowhere
fs::path Locate(const std::string& soname) {
  for (const char* dir : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/usr/local/lib", "/lib64", "/usr/lib"}) {
    std::error_code ec;
    if (fs::exists(fs::path(dir) / soname, ec)) return fs::path(dir) / soname;
  }
  return {};
}

std::string LauncherName(const ExportGame& game) {
  std::string name = game.gameId;
  if (name.empty()) {
    for (char c : game.title) {
      if (std::isalnum(static_cast<unsigned char>(c))) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else if (!name.empty() && name.back() != '-') {
        name += '-';
      }
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
  }
  return name.empty() ? "game" : name;
}

}  // namespace

int ExportLinux(const fs::path& gameDir, const fs::path& outGiven) {
  ExportGame game;
  std::string error;
  auto fail = [&](int status) {
    std::fprintf(stderr, "tovalen export linux: %s\n", error.c_str());
    return status;
  };
  if (!CheckGameForExport(gameDir, game, &error)) {
    error = gameDir.string() + ": " + error;
    return fail(1);
  }
  std::error_code ec;
  const fs::path out = fs::absolute(outGiven, ec).lexically_normal();
  if (!PrepareExportFolder(out, "linux", &error)) return fail(2);
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot find this program's file";
    return fail(1);
  }
  if (!CopyFileTo(exe, out / "bin" / "tovalen", &error)) return fail(1);

  // The libraries: the binary's, the ones SDL loads for a window, and theirs
  std::map<std::string, fs::path> libs;
  if (!Needed(exe, libs, &error)) return fail(1);
  std::vector<fs::path> extra;
  for (const auto& [soname, file] : libs) {
    if (soname.rfind("libSDL2-2.0.so", 0) != 0) continue;
    for (const std::string& name : MentionedLibraries(file)) {
      if (IsSystemLibrary(name) || IsDriverLibrary(name) || libs.contains(name)) continue;
      if (fs::path found = Locate(name); !found.empty()) extra.push_back(found);
    }
  }
  for (const fs::path& file : extra) {
    libs.emplace(file.filename().string(), file);
    if (!Needed(file, libs, &error)) return fail(1);
  }
  std::size_t copied = 0;
  for (const auto& [soname, file] : libs) {
    // (a driver library another library needs outright goes too: the program cannot start without it)
    if (IsSystemLibrary(soname)) continue;
    if (!CopyFileTo(file, out / "lib" / soname, &error)) return fail(1);
    ++copied;
  }

  // The game, and the CJK font it was tested with when it ships none
  if (!CopyGameWithFonts(gameDir, out / "game", &error)) return fail(1);

  const std::string launcher = LauncherName(game);
  // The run path finds lib/ for the program and for libraries without run paths of their
  // own; LD_LIBRARY_PATH also serves those whose own run path points elsewhere (PulseAudio's)
  const std::string script =
      "#!/bin/sh\n"
      "# Plays \"" + game.title + "\" (made by tovalen export linux). Options are tovalen play's;\n"
      "# `" + launcher + " run PLAY_SCRIPT` plays a play script headless (tovalen run).\n"
      "here=$(dirname \"$(readlink -f \"$0\")\")\n"
      "export LD_LIBRARY_PATH=\"$here/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}\"\n"
      "if [ \"$1\" = run ]; then exec \"$here/bin/tovalen\" \"$@\"; fi\n"
      "exec \"$here/bin/tovalen\" play --game \"$here/game\" \"$@\"\n";
  if (!WriteBytes(out / launcher, script, &error)) return fail(1);
  fs::permissions(out / launcher, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec, ec);
  if (!MarkExportFolder(out, "linux", &error)) return fail(1);
  const fs::path archive = out.string() + ".tar.gz";
  std::string ignored;
  if (!Capture({"tar", "-czf", archive.string(), "-C", out.parent_path().string(), out.filename().string()}, &ignored)) {
    error = "tar could not pack " + archive.string();
    return fail(1);
  }
  std::printf("exported \"%s\" to %s (%zu libraries; run %s/%s) and %s\n", game.title.c_str(), out.c_str(), copied,
              out.c_str(), launcher.c_str(), archive.c_str());
  return 0;
}

}  // namespace tovalen::app
