/*
 * Runs one reader process at a time and keeps its id in speaking. Speak ends the old reader,
 * builds an argument list around the program found on PATH, spawns it and stores the new id. That
 * id has no lock, so Speak and StopSpeaking must not run at the same time.
 */
#include "engine/platform/desktop/speech_desktop.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/platform/platform.hpp"

extern char** environ;

namespace tv::platform {

namespace {

int speaking = -1;  // the process reading now

// Finished readers are collected so none is left a zombie
void Reap() {
  // WNOHANG makes waitpid return 0 while the reader still runs, so its id is kept.
  if (speaking > 0 && waitpid(speaking, nullptr, WNOHANG) == speaking) speaking = -1;
}

}  // namespace

std::string SpeechProgram() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  // The name is the outer loop: espeak-ng in the last folder wins over espeak in the first.
  for (std::string_view name : {"espeak-ng", "espeak"}) {
    std::string_view dirs = path;
    while (!dirs.empty()) {
      std::size_t colon = dirs.find(':');
      // Without a colon substr takes all that is left. An empty entry, as in "/a::/b", gives the
      // bare name, looked up in the current folder.
      std::filesystem::path candidate = std::filesystem::path(dirs.substr(0, colon)) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
      dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
  }
  return {};
}

std::vector<std::string> SpeechCommand(const std::string& text, const std::string& wavFile) {
  std::string program = SpeechProgram();
  if (program.empty()) return {};
  std::vector<std::string> argv{program, "-v", "cmn"};
  if (!wavFile.empty()) argv.insert(argv.end(), {"-w", wavFile});
  // After "--" a text that starts with a dash is still text
  argv.insert(argv.end(), {"--", text});
  return argv;
}

int StartSpeech(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  // These pointers borrow argv's strings, which must stay alive and unchanged until posix_spawn
  // returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Its messages (no sound device, say) stay out of the game's output
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // Returns an error number instead of setting errno, and does not search PATH.
  int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

bool Speak(const std::string& text) {
  StopSpeaking();
  speaking = StartSpeech(SpeechCommand(text, ""));
  return speaking > 0;
}

void StopSpeaking() {
  // A reader that has already ended is collected here, so it gets no signal.
  Reap();
  if (speaking <= 0) return;
  kill(speaking, SIGTERM);
  waitpid(speaking, nullptr, 0);
  speaking = -1;
}

}  // namespace tv::platform
