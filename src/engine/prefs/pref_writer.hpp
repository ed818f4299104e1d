// The preference store's writer thread: what the main thread and the thread share. Only
// the store's own files include this (the store's header says what the thread promises).
//
//   std::lock_guard lock(writer.mutex);
//   writer.handed.insert_or_assign(key, value);  writer.pending = true;
//   writer.wake.notify_one();
//
// Invariants: every field is read and written under `mutex`. Changes in `handed` are newer
// than those in `retry`; a commit takes both, so the file only ever holds the values of
// some Save. The connection belongs to the thread from its start until it is joined.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/pref_store.hpp"

namespace tv {

struct PrefStore::Writer {
  std::mutex mutex;
  std::condition_variable wake;  // the thread waits for a hand-over or the stop
  std::condition_variable idle;  // Flush waits for the thread to finish its work
  // Changes handed over and not yet taken into a commit, merged Save after Save
  Changes handed;
  // Whether the thread has work: changes handed over, or a retry of failed ones asked for
  bool pending = false;
  bool busy = false;  // a commit is running
  bool stop = false;
  // Changes whose commit failed, tried again with the next commit
  Changes retry;
  // Failed commits not yet reported by Save or PollCommits, and the last one's problem
  int unreported = 0;
  SaveProblem problem = SaveProblem::None;
  // For the main thread: warnings to log, values found in a file the thread created
  std::vector<std::string> warnings;
  Values arrived;
  std::thread thread;

  bool HoldsFailed() {
    std::lock_guard lock(mutex);
    return !retry.empty();
  }
};

}  // namespace tv
