/*
 * Hands the platform a callback that builds a fresh snapshot on each call; it captures both
 * arguments by reference, so they must outlive it.
 */
#include "app/web_page.hpp"

#include "app/game_session.hpp"
#include "app/snapshot.hpp"
#include "engine/platform/platform.hpp"

namespace tovalen::app {

void PublishToPage(tv::Engine& engine, GameServices& services) {
  tv::platform::NoteGameLoaded(
      [&engine, &services] { return BuildSnapshot(engine, services, false).dump(); });
}

}  // namespace tovalen::app
