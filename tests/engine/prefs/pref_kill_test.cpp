// Durability under SIGKILL: a child process saves in a tight loop and is killed at
// random moments; every reopen must find one complete commit, never a mix or a loss.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/platform/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/prefs/prefs_test_util.hpp"

namespace {

using prefs_test::TempDir;
using tv::PrefStore;

constexpr int KeyPairs = 4;
constexpr int Kills = 100;

std::string IntKey(int i) { return "int." + std::to_string(i); }
std::string TextKey(int i) { return "text." + std::to_string(i); }

// A few kilobytes per key, so one commit spans several database pages
std::string TextFor(int counter, int i) {
  std::string unit = std::to_string(counter) + ":" + std::to_string(i) + ";";
  std::string s;
  while (s.size() < 3000) s += unit;
  return s;
}

// Child: continue from the stored counter, set every key to the next value, save, and
// report each completed Save through the pipe. Runs until killed (or a safety limit)
[[noreturn]] void SaveLoop(const std::string& file, int reportFd) {
  tv::Log log;
  log.echoToStderr = false;
  auto store = PrefStore::Open(file, &log);
  int counter = store->GetInt("counter");
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < limit) {
    ++counter;
    for (int i = 0; i < KeyPairs; ++i) {
      store->SetInt(IntKey(i), counter);
      store->SetString(TextKey(i), TextFor(counter, i));
    }
    store->SetInt("counter", counter);
    if (store->Save() && write(reportFd, &counter, sizeof counter) != sizeof counter) break;
  }
  _exit(3);
}

// Reads every report available without blocking; the last one is the newest commit
void DrainReports(int fd, int& lastReported, bool wait) {
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, wait ? 10000 : 0) > 0) {
    int value = 0;
    ssize_t n = read(fd, &value, sizeof value);
    if (n != sizeof value) break;
    lastReported = value;
    wait = false;
  }
}

TEST(PrefStoreDurability, EveryKillLeavesOneCompleteCommit) {
  TempDir dir;
  const std::string file = dir.File("prefs.sqlite3");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 30000);

  int last = 0;  // counter found at the previous reopen
  for (int kill = 0; kill < Kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      SaveLoop(file, fds[1]);
    }
    close(fds[1]);

    // Even rounds kill at any moment from the start (opening and creating the store
    // included); odd rounds wait for the first commit so the kill lands in the loop
    int reported = last;
    if (kill % 2 == 1) {
      DrainReports(fds[0], reported, true);
      ASSERT_GT(reported, last) << "child made no commit";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself";
    DrainReports(fds[0], reported, false);
    close(fds[0]);

    tv::Log log;
    log.echoToStderr = false;
    auto store = PrefStore::Open(file, &log);
    ASSERT_TRUE(log.entries().empty()) << log.entries().front().text;
    ASSERT_TRUE(store->persistent());
    const int value = store->GetInt("counter");
    if (value == 0) {
      EXPECT_TRUE(store->keys().empty());
    } else {
      EXPECT_EQ(store->keys().size(), 2u * KeyPairs + 1);
      for (int i = 0; i < KeyPairs; ++i) {
        EXPECT_EQ(store->GetInt(IntKey(i), -1), value) << IntKey(i);
        EXPECT_TRUE(store->GetString(TextKey(i)) == TextFor(value, i)) << TextKey(i);
      }
    }
    // Every reported commit is kept; at most the one in flight is added
    ASSERT_GE(value, reported);
    ASSERT_LE(value, reported + 1);
    last = value;
  }
  EXPECT_GT(last, 0);
  EXPECT_TRUE(dir.Matching("prefs.sqlite3.corrupt-").empty());
}

}  // namespace
