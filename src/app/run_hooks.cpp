#include "app/run_hooks.hpp"

#include "app/game_session.hpp"

namespace tovalen::app {

struct RunHooks::State {};

RunHooks::RunHooks() : state_(std::make_unique<State>()) {}
RunHooks::~RunHooks() = default;

bool RunHooks::BeforeLoad(GameSession&, const GameOptions&, std::string*) { return true; }

bool RunHooks::AfterLoad(GameSession&, const GameOptions&, std::string*) { return true; }

void RunHooks::AfterFrame(GameSession&) {}

bool RunHooks::AdsCommand(GameSession&, const std::vector<std::string>&, std::string* error) {
  *error = "ads commands are not available: this build has no ad controller yet";
  return false;
}

bool RunHooks::Screenshot(GameSession&, const std::string&, std::string* error) {
  *error = "screenshots are not available: this build has no software drawing yet";
  return false;
}

}  // namespace tovalen::app
