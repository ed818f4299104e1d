/*
 * Folder names printed in command hints must survive being pasted into a shell, so odd names are
 * quoted and read back through a real one, and a project made under a path with spaces has its
 * printed commands checked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/commands.hpp"
#include "app/new_game/new_game.hpp"

namespace tovalen::app {
namespace {

namespace fs = std::filesystem;

// What a POSIX shell makes of a word
std::string ThroughShell(const std::string& word) {
  // printf %s adds no newline, so the result can be compared with the word exactly.
  std::FILE* p = ::popen(("printf %s " + word).c_str(), "r");
  std::string out;
  char buf[256];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(NewGameHint, FoldersReadBackWholeThroughAShell) {
  for (const char* path : {"mygame", "/tmp/my games/春日", "it's here", "a$b `c` \"d\"", "-x", ""}) {
    const std::string quoted = ShellQuoted(path);
    EXPECT_EQ(ThroughShell(quoted), path) << quoted;
  }
  EXPECT_EQ(ShellQuoted("games/spring-1"), "games/spring-1");  // nothing to quote
}

TEST(NewGameHint, TheCommandsPrintedNameAFolderWithSpacesAsOneWord) {
  const fs::path dir = fs::temp_directory_path() / ("tovalen new " + std::to_string(::getpid())) / "my game";
  ::testing::internal::CaptureStdout();
  const int status = NewCommand({dir.string()});
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Cleanup comes before the assertion, which would leave the test at once and keep the folder on
  // disk.
  fs::remove_all(dir.parent_path());
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("tovalen play --game '" + dir.string() + "'\n"), std::string::npos) << out;
  EXPECT_NE(out.find("tovalen lint --game '" + dir.string() + "'\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace tovalen::app
