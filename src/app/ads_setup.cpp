#include "app/game_session.hpp"

namespace tovalen::app {

// The ad SDK provider is installed here once the ad controller exists; until then every
// game runs as if no SDK were present
bool PrepareAds(GameServices&, const GameOptions& options, std::string* error) {
  if (options.adsMode != "scripted" && options.adsMode != "simulated" && options.adsMode != "none") {
    *error = "unknown ads mode \"" + options.adsMode + "\"";
    return false;
  }
  return true;
}

}  // namespace tovalen::app
