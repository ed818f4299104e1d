// What the browser build's page can ask of the running game: its state snapshot (the same
// JSON `tovalen run` prints), for the page's own tests and measurements; nothing where
// the platform has no page (engine/platform/platform.hpp).
#pragma once

namespace tv {
class Engine;
}  // namespace tv

namespace tovalen::app {

struct GameServices;

// Called once the game is loaded into the window back end's engine
void PublishToPage(tv::Engine& engine, GameServices& services);

}  // namespace tovalen::app
