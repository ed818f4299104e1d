/*
 * Gives the platform layer a callback that builds and dumps a new snapshot per call; both captured
 * references must outlive it.
 */
#include "app/play/web_page.hpp"

#include "app/run/snapshot.hpp"
#include "app/session/game_session.hpp"
#include "engine/platform/platform.hpp"

namespace tovalen::app {

void PublishToPage(tv::Engine& engine, GameServices& services) {
  tv::platform::NoteGameLoaded(
      [&engine, &services] { return BuildSnapshot(engine, services, false).dump(); });
}

}  // namespace tovalen::app
