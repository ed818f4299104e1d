// The state snapshot `tovalen run` prints and checks: frame and clocks, the active
// screen, every runtime field of the story component, every element of the scene, the
// audio channels, the preference store, the ad audit, the log.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   nlohmann::json s = tovalen::app::BuildSnapshot(session, false);
//   s["story"]["currentNode"];   // node id or null
//
// A public interface (README, "tovalen run"): members are only ever added.
#pragma once

#include <nlohmann/json.hpp>

namespace tv {
class Engine;
}  // namespace tv

namespace tovalen::app {

class GameSession;
struct GameServices;

nlohmann::json BuildSnapshot(GameSession& session, bool quit);
// The same for a game in a window, whose engine the window back end owns
nlohmann::json BuildSnapshot(tv::Engine& engine, GameServices& services, bool quit);

}  // namespace tovalen::app
