// Committing on a writer thread: Save hands the changes over and returns, the thread
// commits them in order (merging what arrives while it commits), and the main thread
// learns of failures, warnings and values found in a created file when it polls.
#include "engine/prefs/pref_writer.hpp"

namespace tv {

void PrefStore::StartWriter() {
  // A store without a file commits nothing that could make anyone wait
  if (writer_ || memoryOnly_ || path_.empty()) return;
  writer_ = std::make_unique<Writer>();
  writer_->thread = std::thread([this] { WriterLoop(); });
}

bool PrefStore::HandOver() {
  Writer& w = *writer_;
  Changes changes = DirtyChanges();
  bool handed = false;
  {
    std::lock_guard lock(w.mutex);
    // Nothing new and nothing failed: the thread has nothing to do
    if (!changes.empty() || !w.retry.empty()) {
      for (auto& [key, value] : changes) w.handed.insert_or_assign(key, std::move(value));
      w.pending = true;
      handed = true;
    }
  }
  if (handed) w.wake.notify_one();
  handedOver_.insert(dirty_.begin(), dirty_.end());
  dirty_.clear();
  return PollCommits();
}

void PrefStore::WriterLoop() {
  Writer& w = *writer_;
  std::unique_lock lock(w.mutex);
  for (;;) {
    w.wake.wait(lock, [&] { return w.pending || w.stop; });
    if (!w.pending) break;  // stopping, with everything handed over committed or failed
    // One commit of the failed changes and every newer one: a prefix of the Saves
    Changes batch = std::move(w.handed);
    w.handed.clear();
    for (auto& [key, value] : w.retry) batch.try_emplace(key, std::move(value));
    w.retry.clear();
    w.pending = false;
    w.busy = true;
    lock.unlock();
    Values arrived;
    std::vector<std::string> warnings;
    const bool written = CommitChanges(batch, arrived, warnings);
    lock.lock();
    w.busy = false;
    if (!written) {
      // Newer changes handed over meanwhile stay in `handed` and win over these
      w.retry = std::move(batch);
      ++w.unreported;
    }
    w.problem = lastProblem_;
    for (std::string& text : warnings) w.warnings.push_back(std::move(text));
    for (auto& [key, value] : arrived) w.arrived.insert_or_assign(key, std::move(value));
    w.idle.notify_all();
  }
}

bool PrefStore::commitsInFlight() const {
  if (!writer_) return false;
  std::lock_guard lock(writer_->mutex);
  return writer_->pending || writer_->busy;
}

bool PrefStore::Flush() {
  if (!writer_) return true;
  Writer& w = *writer_;
  std::unique_lock lock(w.mutex);
  w.idle.wait(lock, [&] { return !w.pending && !w.busy; });
  return w.retry.empty();
}

bool PrefStore::PollCommits() {
  if (!writer_) return true;
  Writer& w = *writer_;
  std::vector<std::string> warnings;
  Values arrived;
  bool failed = false;
  {
    std::lock_guard lock(w.mutex);
    warnings.swap(w.warnings);
    arrived.swap(w.arrived);
    // A failure that a later commit has made good is not worth a notice
    failed = w.unreported > 0 && !w.retry.empty();
    w.unreported = 0;
    if (failed || w.retry.empty()) reportedProblem_ = w.problem;
  }
  for (const std::string& text : warnings) Warn(text);
  TakeArrived(arrived);
  return !failed;
}

void PrefStore::StopWriter() {
  if (!writer_) return;
  {
    std::lock_guard lock(writer_->mutex);
    writer_->stop = true;
  }
  writer_->wake.notify_one();
  writer_->thread.join();
  PollCommits();
  // The connection is this thread's again; what failed is saved from here, newest values first
  for (const auto& [key, value] : writer_->retry) dirty_.insert(key);
  writer_.reset();
}

}  // namespace tv
