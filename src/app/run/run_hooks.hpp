// The parts of `tovalen run` that reach beyond the story: the ad SDK chosen for the run
// and its scripted control, and screenshots from the software drawing.
//
//   RunHooks hooks;
//   hooks.BeforeLoad(session, options, &error);   // picks the ad SDK
//   hooks.AdsCommand(session, {"init", "ok", ""}, &error);
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tovalen::app {

class GameSession;
struct GameOptions;

class RunHooks {
 public:
  RunHooks();
  ~RunHooks();
  bool BeforeLoad(GameSession& session, const GameOptions& options, std::string* error);
  bool AfterLoad(GameSession& session, const GameOptions& options, std::string* error);
  void AfterFrame(GameSession& session);
  // args as read by the play-script reader: {"init", "ok", TEXT}, {"show", "accept"}, {"close"}...
  bool AdsCommand(GameSession& session, const std::vector<std::string>& args, std::string* error);
  bool Screenshot(GameSession& session, const std::string& path, std::string* error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tovalen::app
