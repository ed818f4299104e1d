/*
 * Hooks around a game run that mostly let it pass: loading and frames go on untouched, and ads
 * commands are refused with an error. Only the screenshot hook keeps anything between calls, a
 * display held in the state.
 */
#include "app/run_hooks.hpp"

#include "app/game_session.hpp"
#include "engine/backend/headless/software_screen.hpp"

namespace tovalen::app {

struct RunHooks::State {
  std::unique_ptr<tv::HeadlessDisplay> display;  // made at the first screenshot
};

RunHooks::RunHooks() : state_(std::make_unique<State>()) {}
// Defined here because destroying the state needs the complete State type.
RunHooks::~RunHooks() = default;

bool RunHooks::BeforeLoad(GameSession&, const GameOptions&, std::string*) { return true; }

bool RunHooks::AfterLoad(GameSession&, const GameOptions&, std::string*) { return true; }

void RunHooks::AfterFrame(GameSession&) {}

bool RunHooks::AdsCommand(GameSession&, const std::vector<std::string>&, std::string* error) {
  *error = "ads commands are not available: this build has no ad controller yet";
  return false;
}

bool RunHooks::Screenshot(GameSession& session, const std::string& path, std::string* error) {
  if (!state_->display) state_->display = std::make_unique<tv::HeadlessDisplay>();
  return state_->display->Screenshot(session.engine, path, error);
}

}  // namespace tovalen::app
