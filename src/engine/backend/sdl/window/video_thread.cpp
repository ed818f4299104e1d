/*
 * Remembers the id of one thread and aborts the process when a checked entry point runs on a
 * different one.
 */
#include "engine/backend/sdl/window/video_thread.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tv {

namespace {
std::atomic<bool> noted{false};
std::thread::id videoThread;
}  // namespace

void NoteSdlVideoThread() {
  videoThread = std::this_thread::get_id();
  // The id is written before this release store, so a thread whose acquire load sees true also
  // sees the id.
  noted.store(true, std::memory_order_release);
}

void CheckSdlVideoThread(const char* entryPoint) {
  if (!noted.load(std::memory_order_acquire) || std::this_thread::get_id() == videoThread) return;
  std::fprintf(stderr, "tovalen: %s reaches SDL's video off the thread that started it (the game's build?)\n",
               entryPoint);
  std::abort();
}

}  // namespace tv
