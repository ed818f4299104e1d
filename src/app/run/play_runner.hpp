// The runner of `tovalen run`: plays a checked play script headless at a fixed 1/60 s
// per frame, one command after another through the command table's handlers, and
// prints JSON (dumps, then a summary line).
//
//   PlayRunner runner(std::move(script));     // script as ParsePlayScript made it
//   int status = runner.Run();                // 0 all expectations held, 1 some failed
//
// A bad script found while running (an unknown element, a missing mark) throws
// PlayScriptError "file:line: reason".
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/run/play_script.hpp"
#include "app/run/run_hooks.hpp"
#include "app/run/virtual_pad.hpp"
#include "app/session/game_session.hpp"
#include "engine/platform/input.hpp"
#include "engine/platform/input_feed.hpp"

namespace tovalen::app {

struct PlayScriptError {
  std::string message;
};

// Numbers compare within 1e-4, arrays and objects member by member
bool NearlyEqual(const nlohmann::json& a, const nlohmann::json& b);

class PlayRunner {
 public:
  explicit PlayRunner(PlayScript script);
  int Run();

  // For the command handlers
  [[noreturn]] void Fail(const std::string& reason) const;
  std::string Resolve(const std::string& path) const;
  double Num(std::size_t i) const;
  bool On(std::size_t i) const { return cmd_->args[i] == "on"; }
  bool started() const { return started_; }
  const std::string& fileName() const { return script_.fileName; }
  void Start();
  // A `set` / `set-ads` of the current line: a load error it causes names that line
  void NoteSetting(std::string command) { settingLines_.emplace_back(std::move(command), cmd_->line); }

  // Frames
  void Frame();
  void Frames(long long n);
  void NoteQuit();  // a command outside a frame may have asked to quit

  // Input
  tv::Vec2 Point(std::size_t xi, std::size_t yi);
  tv::Element* ElementArg(const std::string& path);
  tv::Vec2 CentreOf(const std::string& path);
  // A finger (its play-script number) in a phase at p, through the feed
  void Touch(tv::TouchPhase phase, tv::Vec2 p, int finger);
  void FlushTouches() { Frame(); }
  int FreeFinger() const;
  tv::KeyCode KeyArg(const std::string& name);

  // Observation
  nlohmann::json Snapshot();
  bool Lookup(const nlohmann::json& snapshot, const std::string& pointer, nlohmann::json* out);
  void Expectation(bool ok, const std::string& expected, const nlohmann::json& got);

  GameOptions options;
  RunHooks hooks;
  // Commands reach the engine's input through the translation the window uses too: the
  // session's headless loop keeps the next frame open for them
  tv::InputFeed& feed() { return session->loop.feed(); }
  const tv::InputFeed& feed() const { return session->loop.feed(); }
  std::unique_ptr<GameSession> session;
  std::unique_ptr<VirtualPad> pad;
  std::string date;  // the `date` command's local date and time, for the game's clock  // the `pad` command's controller, attached at first use
  bool quit = false;
  bool inTouchFrame = false;
  std::optional<std::pair<int, int>> pendingScreen;
  std::optional<tv::RectF> pendingSafeArea;
  std::map<std::string, nlohmann::json> marks;

 private:
  void CheckOnScreen(tv::Vec2 p) const;
  std::string SettingErrorAt(const std::string& error) const;

  PlayScript script_;
  const ScriptCommand* cmd_ = nullptr;
  bool started_ = false;
  std::vector<std::pair<std::string, int>> settingLines_;  // "set FIELD" / "set-ads FIELD", line
  int expectations_ = 0;
  int failures_ = 0;
};

}  // namespace tovalen::app
