// The state snapshot `tovalen run` prints and checks: frame and clocks, the active
// screen, every runtime field of the story component, every element of the scene, the
// audio channels, the preference store, the ad audit, the log.
//
//   nlohmann::json s = tovalen::app::BuildSnapshot(session);
//   s["story"]["currentNode"];   // node id or null
//
// A public interface (README, "tovalen run"): members are only ever added.
#pragma once

#include <nlohmann/json.hpp>

namespace tovalen::app {

class GameSession;

nlohmann::json BuildSnapshot(GameSession& session, bool quit);

}  // namespace tovalen::app
