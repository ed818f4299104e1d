/*
 * Drives coroutines from a list of entries: Run resumes one up to its next wait and turns the wait
 * found in its promise into a deadline, which later passes compare with the clock. Start makes the
 * first resume at once and ResumeDue the later ones. Stopping marks an entry dead and destroys its
 * frame, except that the routine named by runningId_ is left for Run to destroy. depth_ counts
 * nested passes, and dead entries leave the deque only when it is back at zero, so indexes and
 * references held by outer calls stay valid.
 */
#include "engine/routine/scheduler.hpp"

#include <algorithm>

#include "engine/config.hpp"

namespace tv {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) {
    if (e.coroutine) e.coroutine.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, const RoutineClock& clock) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  entries_.push_back(Entry{nextId_++, owner, h});
  Entry& entry = entries_.back();
  entry.frameStarted = clock.frame;
  std::uint64_t id = entry.id;
  // There is no earlier deadline to continue from, so the first wait is measured from the clock
  // itself.
  Run(entry, clock, clock.time, clock.realTime);
  // The routine ended or was stopped during its first pass, so the caller gets an empty handle.
  // Inside another pass the entry stays until the outermost one compacts.
  if (entry.dead) {
    if (depth_ == 0) Compact();
    return {};
  }
  return {id};
}

void RoutineScheduler::Run(Entry& entry, const RoutineClock& clock, double base, double realBase) {
  ++depth_;
  // A running routine may start another, which nests this call; the outer id is put back once the
  // inner one suspends or ends.
  std::uint64_t previous = runningId_;
  runningId_ = entry.id;
  entry.coroutine.resume();
  runningId_ = previous;
  if (entry.dead || entry.coroutine.done()) {
    // Still counted as inside a pass: the frame's destructors may stop other routines,
    // and a compaction now would move `entry`
    entry.dead = true;
    Routine::Handle h = entry.coroutine;
    entry.coroutine = {};
    h.destroy();
    --depth_;
    return;
  }
  --depth_;
  PendingWait& w = entry.coroutine.promise().wait;
  entry.kind = w.kind;
  // Updated on every resume, not just the first: ResumeDue skips entries whose value is not below
  // the current frame, so even a wait of 0 seconds resumes in the next frame at the earliest.
  entry.frameStarted = clock.frame;
  switch (w.kind) {
    case WaitKind::GameTime: entry.deadline = base + w.seconds; break;
    case WaitKind::RealTime: entry.deadline = realBase + w.seconds; break;
    default: entry.deadline = 0; break;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  StopMatching([&](const Entry& e) { return e.id == handle.id; });
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  StopMatching([&](const Entry& e) { return e.owner == owner; });
}

template <class Predicate>
void RoutineScheduler::StopMatching(Predicate matches) {
  // By index and with compaction held back: destroying a frame runs its destructors,
  // which may start or stop routines themselves
  ++depth_;
  // The size is read again on each turn, so a matching routine started by a destructor during this
  // loop is stopped too.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.dead || !matches(e)) continue;
    // Set before the frame is destroyed, so a nested stop coming from its destructors skips this
    // entry.
    e.dead = true;
    // The running routine's frame is destroyed by Run once it suspends
    if (e.id != runningId_ && e.coroutine) {
      Routine::Handle h = e.coroutine;
      e.coroutine = {};
      h.destroy();
    }
  }
  --depth_;
  if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  for (const Entry& e : entries_) {
    if (e.id == handle.id) return !e.dead;
  }
  return false;
}

int RoutineScheduler::count() const {
  int n = 0;
  for (const Entry& e : entries_) n += e.dead ? 0 : 1;
  return n;
}

void RoutineScheduler::ResumeDue(const RoutineClock& clock) {
  ++depth_;
  // Fixed before the loop, so routines appended during the pass are not visited. Indexes are used
  // because appending to a deque invalidates its iterators but not references to its elements.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.dead || e.frameStarted >= clock.frame) continue;
    double base = clock.time;
    double realBase = clock.realTime;
    switch (e.kind) {
      case WaitKind::GameTime:
        // The tolerance lets a deadline missed by a rounding error count as reached. With frames
        // of 0.02 s, a deadline of 0.025 is met at 0.04; being 0.015 late is less than a frame, so
        // the base becomes 0.025 and another wait of 0.025 ends at 0.05 instead of 0.065. A
        // routine late by a frame or more continues from the clock.
        if (clock.time + config::WaitTolerance < e.deadline) continue;
        // Resumed in the first frame it could: keep the schedule exact
        if (clock.time - e.deadline < clock.deltaTime) base = std::min(base, e.deadline);
        break;
      case WaitKind::RealTime:
        if (clock.realTime + config::WaitTolerance < e.deadline) continue;
        if (clock.realTime - e.deadline < clock.realDeltaTime) realBase = std::min(realBase, e.deadline);
        break;
      default: break;
    }
    Run(e, clock, base, realBase);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

bool RoutineScheduler::NextWake(double* gameDeadline, double* realDeadline, bool* wantsNextFrame) const {
  bool any = false;
  *wantsNextFrame = false;
  *gameDeadline = 1e300;
  *realDeadline = 1e300;
  for (const Entry& e : entries_) {
    if (e.dead) continue;
    any = true;
    switch (e.kind) {
      case WaitKind::GameTime: *gameDeadline = std::min(*gameDeadline, e.deadline); break;
      case WaitKind::RealTime: *realDeadline = std::min(*realDeadline, e.deadline); break;
      // Also taken for a routine still in its first pass, whose kind is None. When no timed wait
      // exists, the deadlines keep 1e300.
      default: *wantsNextFrame = true; break;
    }
  }
  return any;
}

void RoutineScheduler::Compact() {
  // A dead entry that still has its coroutine is waiting for Run to destroy it and must stay. The
  // order of the rest is kept, so routines go on resuming in the order they were started.
  std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.coroutine; });
}

}  // namespace tv
