/*
 * Plays a checked script against one headless game session. Each command's table row supplies a
 * handler, which calls back into the methods here for frames, input and lookups. The session is
 * loaded at the latest by the first command that plays, or after the last command, so options,
 * date and settings must be stored before that. A failed expectation is only counted and the
 * script goes on, while a script or load error is thrown as PlayScriptError and ends the run.
 */
#include "app/run/play_runner.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <SDL.h>

#include "app/commands.hpp"
#include "app/run/element_path.hpp"
#include "app/run/play_commands.hpp"
#include "app/run/snapshot.hpp"
#include "app/session/scene_check.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen::app {

namespace fs = std::filesystem;
using nlohmann::json;

// Numbers are handled before the type check because JSON keeps 1 and 1.0 as different types, and
// they have to match. With this tolerance 0.5 equals 0.50005 but not 0.5002. Strings, booleans and
// null fall through to exact equality.
bool NearlyEqual(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= 1e-4;
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!NearlyEqual(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      auto other = b.find(it.key());
      if (other == b.end() || !NearlyEqual(*it, *other)) return false;
    }
    return true;
  }
  return a == b;
}

PlayRunner::PlayRunner(PlayScript script) : script_(std::move(script)) { options.gameDir = DefaultGameDir(); }

int PlayRunner::Run() {
  for (const ScriptCommand& cmd : script_.commands) {
    cmd_ = &cmd;
    if (cmd.command->when == PlayWhen::Play && !started_) Start();
    cmd.command->run(*this, cmd);
  }
  // A script of set-up commands alone still loads its game, and the summary below needs a session.
  if (!started_) Start();
  json summary = {{"result", failures_ == 0 ? "ok" : "failed"},
                  {"expectations", expectations_},
                  {"failed", failures_},
                  {"frame", session->engine.frame()},
                  {"quit", quit}};
  std::printf("%s\n", summary.dump().c_str());
  return failures_ == 0 ? 0 : 1;
}

void PlayRunner::Fail(const std::string& reason) const {
  throw PlayScriptError{script_.fileName + ":" + std::to_string(cmd_->line) + ": " + reason};
}

std::string PlayRunner::Resolve(const std::string& path) const {
  const fs::path p = tv::Utf8Path(path);
  return tv::IsAbsolutePath(p) ? tv::PathUtf8(p) : tv::PathUtf8(tv::NormalPath(tv::Utf8Path(script_.folder) / p));
}

// The reader has already checked the argument's kind, so the result of ParseNumber is not tested.
double PlayRunner::Num(std::size_t i) const {
  double v = 0;
  ParseNumber(cmd_->args[i], &v);
  return v;
}

// Start does not look at started_ itself; Run does, since a second call would replace the running
// session. The hooks go on both sides of Load because the display must be there for layout, while
// ad settings need the loaded controller.
void PlayRunner::Start() {
  session = std::make_unique<GameSession>();
  session->engine.log.echoToStderr = false;
  if (!date.empty()) session->engine.clock.SetDateSource([d = date] { return d; });
  std::string error;
  if (!hooks.BeforeLoad(*session, options, &error) || !session->Load(options, &error) ||
      !hooks.AfterLoad(*session, options, &error)) {
    throw PlayScriptError{SettingErrorAt(error)};
  }
  for (const std::string& problem : ScreensShowingNothing(*session->story)) {
    std::fprintf(stderr, "tovalen run: warning: %s\n", problem.c_str());
  }
  started_ = true;
}

std::string PlayRunner::SettingErrorAt(const std::string& error) const {
  for (const auto& [command, line] : settingLines_) {
    const std::string field = command.substr(command.find(' ') + 1);
    const bool story = command.starts_with("set ");
    const bool caused = story ? error.find("/settings/" + field + ":") != std::string::npos ||
                                    error.find("/settings/" + field + "/") != std::string::npos ||
                                    error.find("to set " + field) != std::string::npos
                              : error.starts_with(command + ":");
    if (!caused) continue;
    const std::string at = script_.fileName + ":" + std::to_string(line) + ": ";
    return error.starts_with(command + ":") ? at + error : at + command + ": " + error;
  }
  return error;
}

// Frames

void PlayRunner::Frame() {
  if (quit) return;
  tv::Engine& engine = session->engine;
  // A new size without a safe area of its own resets the area to the whole screen: 1280x720 gives
  // {0, 0, 1280, 720}. Both are applied before the loop's frame, which therefore sees them
  // together.
  if (pendingScreen) {
    engine.screen.width = pendingScreen->first;
    engine.screen.height = pendingScreen->second;
    if (!pendingSafeArea) {
      engine.screen.safeArea = {0, 0, static_cast<float>(engine.screen.width), static_cast<float>(engine.screen.height)};
    }
    pendingScreen.reset();
  }
  if (pendingSafeArea) {
    engine.screen.safeArea = *pendingSafeArea;
    pendingSafeArea.reset();
  }
  session->loop.Frame();
  hooks.AfterFrame(*session);
  NoteQuit();
}

void PlayRunner::Frames(long long n) {
  for (long long i = 0; i < n && !quit; ++i) Frame();
}

void PlayRunner::NoteQuit() {
  if (session->engine.quitRequested()) quit = true;
}

// Input

tv::Vec2 PlayRunner::Point(std::size_t xi, std::size_t yi) {
  tv::Vec2 p{static_cast<float>(Num(xi)), static_cast<float>(Num(yi))};
  CheckOnScreen(p);
  return p;
}

// The right and bottom edges are outside: on a 1280 wide screen x = 1279.5 passes and 1280 fails.
// The size is the engine's current one, so a pendingScreen counts only once Frame has applied it.
void PlayRunner::CheckOnScreen(tv::Vec2 p) const {
  const tv::Screen& s = session->engine.screen;
  if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(s.width) || p.y >= static_cast<float>(s.height)) {
    Fail("point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is outside the " + std::to_string(s.width) +
         "x" + std::to_string(s.height) + " screen");
  }
}

tv::Element* PlayRunner::ElementArg(const std::string& path) {
  tv::Element* e = session->scene ? FindElementByPath(*session->scene, path) : nullptr;
  if (!e) Fail("unknown element \"" + path + "\"");
  return e;
}

tv::Vec2 PlayRunner::CentreOf(const std::string& path) {
  tv::Element* e = ElementArg(path);
  tv::Vec2 c = tv::ScreenRect(*e).center();
  CheckOnScreen(c);
  return c;
}

void PlayRunner::Touch(tv::TouchPhase phase, tv::Vec2 p, int finger) {
  switch (phase) {
    case tv::TouchPhase::Began: feed().FingerDown(finger, p); break;
    case tv::TouchPhase::Moved: feed().FingerMove(finger, p); break;
    case tv::TouchPhase::Stationary: break;  // a finger down rests where it is
    case tv::TouchPhase::Ended: feed().FingerUp(finger, p); break;
    case tv::TouchPhase::Canceled: feed().FingerCancel(finger, p); break;
  }
}

// Gives the lowest finger number that is not down: with 0 and 1 held it is 2, so a new touch does
// not disturb held ones.
int PlayRunner::FreeFinger() const {
  int finger = 0;
  while (feed().FingerIsDown(finger)) ++finger;
  return finger;
}

tv::KeyCode PlayRunner::KeyArg(const std::string& name) {
  if (name == "Escape") return tv::Key::Escape;
  if (name == "Space") return tv::Key::Space;
  if (name == "Return") return tv::Key::Return;
  // SDL calls this key "Left Ctrl", and its space would split it into two words.
  if (name == "LeftControl") return tv::Key::LeftControl;
  SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
  if (k == SDLK_UNKNOWN) Fail("unknown key \"" + name + "\"");
  return static_cast<tv::KeyCode>(k);
}

// Observation

json PlayRunner::Snapshot() { return BuildSnapshot(*session, quit); }

// Resolves a pointer; under /elements/ a path of element names and #i steps is allowed
bool PlayRunner::Lookup(const json& snapshot, const std::string& pointer, json* out) {
  try {
    *out = snapshot.at(json::json_pointer(pointer));
    return true;
  } catch (const std::exception&) {
  }
  const std::string prefix = "/elements/";
  if (pointer.rfind(prefix, 0) != 0 || !session->scene) return false;
  std::string rest = pointer.substr(prefix.size());
  // Try the longest element path first, so a child named like a field still resolves
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '/') cuts.push_back(i);
  }
  // For "Menu/Play/x" this tries the whole text, then "Menu/Play" with the tail "/x", then "Menu".
  // The first path that names an element decides: if its snapshot lacks the tail, shorter paths
  // are not tried.
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
    std::string path = rest.substr(0, *it);
    tv::Element* e = FindElementByPath(*session->scene, path);
    if (!e) continue;
    std::string key = ElementKey(*session->scene, e);
    json::json_pointer tail(std::string(rest.substr(*it)));
    try {
      *out = snapshot.at("elements").at(key).at(tail);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  return false;
}

void PlayRunner::Expectation(bool ok, const std::string& expected, const json& got) {
  ++expectations_;
  if (ok) return;
  ++failures_;
  std::fprintf(stderr, "%s:%d: expected %s got %s\n", script_.fileName.c_str(), cmd_->line, expected.c_str(),
               got.dump().c_str());
}

}  // namespace tovalen::app
