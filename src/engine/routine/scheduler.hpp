// The routine scheduler: resumes routines whose waits are over, once per frame, in the
// order they were started.
//
//   scheduler.Start(owner, std::move(routine), clock);   // first pass runs now
//   scheduler.ResumeDue(clock);                           // once per frame (clock.frame)
//   scheduler.StopOwnedBy(owner);                         // element deactivated
//
// Invariants: routines started during a pass are not resumed in that pass; stopping
// (also of the routine currently running) is deferred until it is safe to destroy the
// frame; removals are compacted at the end of a pass.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/routine/routine.hpp"

namespace tv {

class Component;

struct RoutineClock {
  double time = 0;      // game time, seconds
  double realTime = 0;  // real time, seconds
  double deltaTime = 0;
  double realDeltaTime = 0;
  std::uint64_t frame = 0;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Component* owner, Routine routine, const RoutineClock& clock);
  void Stop(RoutineHandle handle);
  void StopOwnedBy(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  void ResumeDue(const RoutineClock& clock);
  int count() const;

  // Frame and deadline of the earliest pending wait (for idle sleeping); false if none
  bool NextWake(double* gameDeadline, double* realDeadline, bool* wantsNextFrame) const;

 private:
  struct Entry {
    std::uint64_t id;
    Component* owner;
    Routine::Handle coroutine;
    WaitKind kind = WaitKind::None;
    double deadline = 0;
    std::uint64_t frameStarted = 0;
    bool dead = false;
  };
  void Run(Entry& entry, const RoutineClock& clock, double base, double realBase);
  template <class Predicate>
  void StopMatching(Predicate matches);
  void Compact();

  std::deque<Entry> entries_;  // deque: references stay valid while a pass appends
  std::uint64_t nextId_ = 1;
  std::uint64_t runningId_ = 0;
  int depth_ = 0;
};

}  // namespace tv
