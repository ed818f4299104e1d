// Resumable routines: C++20 coroutines owned by a component and resumed by the engine
// once per frame after every Update.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::Routine Blink(tv::Image* img) {
//     for (;;) { img->color.a = 1 - img->color.a; co_await tv::WaitForSeconds{0.5f}; }
//   }
//   handle = StartRoutine(Blink(img));   // first pass runs now, up to the first wait
//   StopRoutine(handle);                 // destroys the coroutine frame
//
// Waits: WaitForSeconds (game time, scaled; 0 resumes next frame), WaitForRealSeconds
// (unscaled real time), WaitFrame (next frame). A timed wait that resumed in the first
// frame it could measures its next wait from its own deadline, not the frame's clock,
// so chains of short waits keep their total (ten waits of 0.025 s end at 0.25 s).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

namespace tv {

struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForRealSeconds {
  float seconds = 0;
};
struct WaitFrame {};

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, Frame };

struct PendingWait {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    PendingWait wait;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::suspend_always await_transform(WaitForSeconds w) {
      wait = {WaitKind::GameTime, w.seconds};
      return {};
    }
    std::suspend_always await_transform(WaitForRealSeconds w) {
      wait = {WaitKind::RealTime, w.seconds};
      return {};
    }
    std::suspend_always await_transform(WaitFrame) {
      wait = {WaitKind::Frame, 0};
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame to the scheduler
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Identifies a started routine; stays comparable after the routine ended
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace tv
