// `tovalen run PLAY_SCRIPT`: plays a game headless at a fixed 1/60 s per frame, driven by
// a play script, printing JSON (dumps, then a summary line).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <SDL.h>

#include "app/commands.hpp"
#include "app/element_path.hpp"
#include "app/game_session.hpp"
#include "app/play_script.hpp"
#include "app/run_hooks.hpp"
#include "app/snapshot.hpp"
#include "engine/config.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_layout.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Raised for a bad play script found while running: "file:line: reason", exit 2
struct ScriptError {
  // Printed to stderr as it stands. Fail puts the file and line in front; a failed load carries
  // just the loader's text.
  std::string message;
};

// Compares an expected value with a snapshot value. Numbers match within 1e-4 whatever their JSON
// kind, so 1 equals 1.0 and 0.5 equals 0.50005. Arrays and objects must have the same size and
// match item by item with the same tolerance; other values of different types are unequal.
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
    // With equal sizes, finding each key of a in b is enough to prove that the key sets are the
    // same.
    for (auto it = a.begin(); it != a.end(); ++it) {
      auto other = b.find(it.key());
      if (other == b.end() || !NearlyEqual(*it, *other)) return false;
    }
    return true;
  }
  return a == b;
}

// Runs the commands of one play script in order. Set-up commands fill options_ until the game
// starts, either by "start" or by the first command that needs a running game; from then on they
// are errors. Later commands set input and step frames through Frame, or look at the game through
// a fresh snapshot. A failed expectation is counted and the run goes on, while a bad command
// throws ScriptError and ends it.
class Runner {
 public:
  Runner(PlayScript script) : script_(std::move(script)) { options_.gameDir = DefaultGameDir(); }

  // Returns 0 when all expectations held and 1 otherwise. A ScriptError leaves through here, so
  // such a run prints no summary line.
  int Run() {
    for (const ScriptCommand& cmd : script_.commands) {
      cmd_ = &cmd;
      Execute(cmd);
    }
    // A script of set-up commands alone still loads the game, which reports load errors and gives
    // the summary a session to read the frame from.
    if (!started_) Start();
    json summary = {{"result", failures_ == 0 ? "ok" : "failed"},
                    {"expectations", expectations_},
                    {"failed", failures_},
                    {"frame", session_->engine.frame()},
                    {"quit", quit_}};
    std::printf("%s\n", summary.dump().c_str());
    return failures_ == 0 ? 0 : 1;
  }

 private:
  // Needs cmd_ to point at a command, so it may be called just while one is being executed.
  [[noreturn]] void Fail(const std::string& reason) {
    throw ScriptError{script_.fileName + ":" + std::to_string(cmd_->line) + ": " + reason};
  }
  // Relative paths start from the script's folder, not the working directory: "../b.json" in a
  // script under "t/x" becomes "t/b.json". The path is tidied as text, without looking at the
  // disk.
  std::string Resolve(const std::string& path) const {
    fs::path p(path);
    return p.is_absolute() ? p.string() : (fs::path(script_.folder) / p).lexically_normal().string();
  }
  std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
  }
  // Reads argument i of the current command; i must be within its argument list.
  double Num(std::size_t i) const {
    double v = 0;
    ParseNumber(cmd_->args[i], &v);
    return v;
  }
  // Any word other than "on" counts as off.
  bool On(std::size_t i) const { return cmd_->args[i] == "on"; }

  // Set-up
  void RequireSetup() {
    if (started_) Fail("\"" + cmd_->name + "\" is a set-up command and must come before start");
  }
  void RequireStarted() {
    if (!started_) Start();
  }

  // Creates and loads the session. The hooks surround the load: BeforeLoad picks the ad SDK first,
  // and a failing step keeps the later ones from running. started_ is set at the very end, so it
  // means that all three succeeded.
  void Start() {
    session_ = std::make_unique<GameSession>();
    // Switched off before loading, so that log lines do not mix with the failure messages on
    // stderr.
    session_->engine.log.echoToStderr = false;
    std::string error;
    if (!hooks_.BeforeLoad(*session_, options_, &error) || !session_->Load(options_, &error) ||
        !hooks_.AfterLoad(*session_, options_, &error)) {
      // Not raised through Fail, because Run can get here with an empty script, when cmd_ is still
      // null.
      throw ScriptError{error};
    }
    started_ = true;
  }

  // Frames
  void Frame() {
    // After the game has quit no further frame runs, so later input commands change nothing in it,
    // though their arguments are still checked.
    if (quit_) return;
    tv::Engine& engine = session_->engine;
    // Screen changes wait for the start of a frame so that the step sees size and safe area change
    // together. A new size without a new safe area resets the area to the whole screen: 800 by 600
    // gives {0, 0, 800, 600}.
    if (pendingScreen_) {
      engine.screen.width = pendingScreen_->first;
      engine.screen.height = pendingScreen_->second;
      if (!pendingSafeArea_) {
        engine.screen.safeArea = {0, 0, static_cast<float>(engine.screen.width), static_cast<float>(engine.screen.height)};
      }
      pendingScreen_.reset();
    }
    if (pendingSafeArea_) {
      engine.screen.safeArea = *pendingSafeArea_;
      pendingSafeArea_.reset();
    }
    // Input set by a command must be in place before this step, and BeginFrame comes last, once
    // the step and the hook have had their turn.
    engine.Step(tv::config::FrameStep);
    if (engine.mixer) engine.mixer->Update();
    hooks_.AfterFrame(*session_);
    if (engine.quitRequested()) quit_ = true;
    engine.input.BeginFrame();
  }
  // Stops early when the game quits, so the frame number in the summary can be lower than the
  // script asked for.
  void Frames(long long n) {
    for (long long i = 0; i < n && !quit_; ++i) Frame();
  }

  tv::Vec2 Point(std::size_t xi, std::size_t yi) {
    tv::Vec2 p{static_cast<float>(Num(xi)), static_cast<float>(Num(yi))};
    CheckOnScreen(p);
    return p;
  }
  // The right and bottom limits are exclusive: on an 800 pixel wide screen x = 799.5 passes and
  // 800 fails. The current size is used, so a "screen" command counts here just after the next
  // frame.
  void CheckOnScreen(tv::Vec2 p) {
    const tv::Screen& s = session_->engine.screen;
    if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(s.width) || p.y >= static_cast<float>(s.height)) {
      Fail("point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is outside the " +
           std::to_string(s.width) + "x" + std::to_string(s.height) + " screen");
    }
  }
  tv::Element* ElementArg(const std::string& path) {
    tv::Element* e = session_->scene ? FindElementByPath(*session_->scene, path) : nullptr;
    if (!e) Fail("unknown element \"" + path + "\"");
    return e;
  }
  // The centre has to lie on the screen; an element that is partly outside can still be clicked as
  // long as its centre is inside.
  tv::Vec2 CentreOf(const std::string& path) {
    tv::Element* e = ElementArg(path);
    tv::Vec2 c = tv::ScreenRect(*e).center();
    CheckOnScreen(c);
    return c;
  }

  // Records the finger's state without running a frame. A second call for the same finger before
  // the flush replaces the first.
  void Touch(tv::TouchPhase phase, tv::Vec2 p, int finger) {
    touches_[finger] = tv::Touch{finger, phase, p};
  }
  // Sends all known fingers as one frame's touches, then ages them. A finger that began or moved
  // is stationary in the next flush unless a command changes it, and one that ended or was
  // cancelled is dropped, which frees its number.
  void FlushTouches() {
    std::vector<tv::Touch> list;
    for (auto& [id, t] : touches_) list.push_back(t);
    session_->engine.input.SetTouches(list);
    Frame();
    // Fingers that lifted are gone; the rest rest where they are
    for (auto it = touches_.begin(); it != touches_.end();) {
      if (it->second.phase == tv::TouchPhase::Ended || it->second.phase == tv::TouchPhase::Canceled) {
        it = touches_.erase(it);
      } else {
        it->second.phase = tv::TouchPhase::Stationary;
        ++it;
      }
    }
  }
  // A word that matches none of the four tests is taken as cancelled.
  static tv::TouchPhase PhaseOf(const std::string& w) {
    if (w == "began") return tv::TouchPhase::Began;
    if (w == "moved") return tv::TouchPhase::Moved;
    if (w == "stationary") return tv::TouchPhase::Stationary;
    if (w == "ended") return tv::TouchPhase::Ended;
    return tv::TouchPhase::Canceled;
  }

  // The four names tested first map to the engine's own constants. Others go through SDL's key
  // names, and the cast relies on tv::KeyCode using the same numbers as SDL.
  tv::KeyCode KeyArg(const std::string& name) {
    if (name == "Escape") return tv::Key::Escape;
    if (name == "Space") return tv::Key::Space;
    if (name == "Return") return tv::Key::Return;
    if (name == "LeftControl") return tv::Key::LeftControl;
    SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    if (k == SDLK_UNKNOWN) Fail("unknown key \"" + name + "\"");
    return static_cast<tv::KeyCode>(k);
  }

  // Observation
  json Snapshot() { return BuildSnapshot(*session_, quit_); }

  // Resolves a pointer; under /elements/ a path of element names and #i steps is allowed
  bool Lookup(const json& snapshot, const std::string& pointer, json* out) {
    // The plain pointer is tried first, for example "/story/currentNode". A missing key or
    // malformed pointer throws, which here just means that the element path form is tried next.
    try {
      *out = snapshot.at(json::json_pointer(pointer));
      return true;
    } catch (const std::exception&) {
    }
    const std::string prefix = "/elements/";
    if (pointer.rfind(prefix, 0) != 0 || !session_->scene) return false;
    std::string rest = pointer.substr(prefix.size());
    // Try the longest element path first, so a child named like a field still resolves
    std::vector<std::size_t> cuts;
    // Collects the places where the element path could end. "Panel/Title/text" gives 5, 11 and 16,
    // so the attempts are "Panel/Title/text", "Panel/Title" and "Panel".
    for (std::size_t i = 0; i <= rest.size(); ++i) {
      if (i == rest.size() || rest[i] == '/') cuts.push_back(i);
    }
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
      std::string path = rest.substr(0, *it);
      tv::Element* e = FindElementByPath(*session_->scene, path);
      if (!e) continue;
      // The path in the script may be written differently from the snapshot's key, so the element
      // found is turned back into its key.
      std::string key = ElementKey(*session_->scene, e);
      // What follows the cut is empty or starts with a slash, and both are valid pointers. An
      // empty tail yields the whole element object.
      json::json_pointer tail(std::string(rest.substr(*it)));
      // The longest path that names an element decides: if the rest is not found under it, shorter
      // paths are not tried.
      try {
        *out = snapshot.at("elements").at(key).at(tail);
        return true;
      } catch (const std::exception&) {
        return false;
      }
    }
    return false;
  }

  // Counts a check and reports a failure on stderr with file and line, which keeps stdout for
  // JSON. It does not stop the script.
  void Expectation(bool ok, const std::string& expected, const json& got) {
    ++expectations_;
    if (ok) return;
    ++failures_;
    std::fprintf(stderr, "%s:%d: expected %s got %s\n", script_.fileName.c_str(), cmd_->line, expected.c_str(),
                 got.dump().c_str());
  }

  // Tests the command name branch by branch; a branch that handles the command returns. The order
  // matters, since the set-up commands come before RequireStarted and "ads" and "safearea" appear
  // on both sides of it.
  void Execute(const ScriptCommand& cmd) {
    const std::string& n = cmd.name;
    const auto& a = cmd.args;
    // Set-up
    if (n == "game") { RequireSetup(); options_.gameDir = Resolve(a[0]); return; }
    if (n == "scene") { RequireSetup(); options_.sceneFile = Resolve(a[0]); return; }
    if (n == "script") {
      RequireSetup();
      options_.scriptText = ReadText(Resolve(a[0]));
      // The script's name is its file name without folder and last extension: "story/intro.txt"
      // gives "intro".
      options_.scriptName = fs::path(a[0]).stem().string();
      return;
    }
    if (n == "size") { RequireSetup(); options_.width = static_cast<int>(Num(0)); options_.height = static_cast<int>(Num(1)); return; }
    // Before the start the area becomes a load option. Once the game runs, this test fails and the
    // later "safearea" branch queues it for the next frame.
    if (n == "safearea" && !started_) {
      options_.safeArea = tv::RectF{static_cast<float>(Num(0)), static_cast<float>(Num(1)), static_cast<float>(Num(2)),
                                    static_cast<float>(Num(3))};
      return;
    }
    if (n == "mobile") { RequireSetup(); options_.mobile = On(0); return; }
    if (n == "preview") { RequireSetup(); options_.preview = On(0); return; }
    if (n == "prefs") { RequireSetup(); options_.prefsFile = Resolve(a[0]); return; }
    if (n == "pref") {
      RequireSetup();
      if (a[0] == "int") {
        long long v = 0;
        ParseInt(a[2], &v);
        options_.prefInts.emplace_back(a[1], static_cast<int>(v));
      } else {
        options_.prefTexts.emplace_back(a[1], a[2]);
      }
      return;
    }
    if (n == "set") { RequireSetup(); options_.storySettings.emplace_back(a[0], json::parse(a[1])); return; }
    if (n == "set-ads") { RequireSetup(); options_.adsSettings.emplace_back(a[0], json::parse(a[1])); return; }
    // These three words choose the ad mode and are allowed just before the start. Other "ads"
    // arguments are left for the hooks further down.
    if (n == "ads" && (a[0] == "scripted" || a[0] == "simulated" || a[0] == "none")) {
      RequireSetup();
      options_.adsMode = a[0];
      return;
    }
    // A second "start" fails, since RequireSetup sees started_ already set.
    if (n == "start") {
      RequireSetup();
      Start();
      return;
    }

    // From here on the session exists. The first command that gets this far starts the game by
    // itself if "start" was not given.
    RequireStarted();
    tv::Engine& engine = session_->engine;
    if (n == "frames") { long long v = 0; ParseInt(a[0], &v); Frames(v); return; }
    // Rounds seconds up to whole frames at 60 per second: 0.5 gives 30 and 0.51 (30.6) gives 31.
    // The small subtraction keeps a rounding error just above a whole number from adding a frame.
    if (n == "wait") { Frames(static_cast<long long>(std::ceil(Num(0) * 60.0 - 1e-9))); return; }
    // "press" takes two frames, one with the key down and one after its release, so the game can
    // see both changes.
    if (n == "key") {
      tv::KeyCode key = KeyArg(a[1]);
      if (a[0] == "down" || a[0] == "press") {
        engine.input.PressKey(key);
        Frame();
      }
      if (a[0] == "up" || a[0] == "press") {
        engine.input.ReleaseKey(key);
        Frame();
      }
      return;
    }
    // The pointer moves in any case; a word other than "down" or "up" leaves the button alone.
    if (n == "mouse") {
      tv::Vec2 p = Point(1, 2);
      engine.input.SetMousePosition(p);
      if (a[0] == "down") engine.input.PressMouse();
      if (a[0] == "up") engine.input.ReleaseMouse();
      Frame();
      return;
    }
    if (n == "wheel") {
      // One wheel movement of DY steps (positive: away from the player, "up") at X Y
      engine.input.SetMousePosition(Point(0, 1));
      engine.input.AddMouseScroll({0, static_cast<float>(Num(2))});
      Frame();
      return;
    }
    // Two arguments are coordinates, otherwise the first is an element path. Press and release get
    // a frame each, at the same point even if the element moves in between.
    if (n == "click") {
      tv::Vec2 p = a.size() == 2 ? Point(0, 1) : CentreOf(a[0]);
      engine.input.SetMousePosition(p);
      engine.input.PressMouse();
      Frame();
      engine.input.SetMousePosition(p);
      engine.input.ReleaseMouse();
      Frame();
      return;
    }
    // The finger number is optional and defaults to 0. Outside a touch-frame block each touch runs
    // its own frame; inside, touches gather until end-frame sends them together.
    if (n == "touch") {
      long long finger = 0;
      if (a.size() == 4) ParseInt(a[3], &finger);
      Touch(PhaseOf(a[0]), Point(1, 2), static_cast<int>(finger));
      if (!inTouchFrame_) FlushTouches();
      return;
    }
    if (n == "touch-frame") {
      if (inTouchFrame_) Fail("touch-frame inside touch-frame");
      inTouchFrame_ = true;
      return;
    }
    if (n == "end-frame") {
      if (!inTouchFrame_) Fail("end-frame without touch-frame");
      inTouchFrame_ = false;
      FlushTouches();
      return;
    }
    if (n == "tap") {
      tv::Vec2 p = CentreOf(a[0]);
      // Takes the lowest number not in use, so a tap does not disturb fingers already held: with 0
      // and 1 down it uses 2.
      int finger = 0;
      while (touches_.contains(finger)) ++finger;
      Touch(tv::TouchPhase::Began, p, finger);
      FlushTouches();
      Touch(tv::TouchPhase::Ended, p, finger);
      FlushTouches();
      return;
    }
    // Calls the button's listeners directly, with no pointer and no frame, so neither the button's
    // place on the screen nor its interactable flag is consulted here.
    if (n == "press") {
      tv::Element* e = ElementArg(a[0]);
      auto* button = e->GetComponent<tv::Button>();
      if (!button) Fail("element \"" + a[0] + "\" has no button");
      if (!quit_) button->onClick.Invoke();
      // No frame runs in this command, so a quit requested by a listener has to be picked up here.
      if (engine.quitRequested()) quit_ = true;
      return;
    }
    if (n == "type") {
      tv::Element* e = ElementArg(a[0]);
      auto* field = e->GetComponent<tv::InputField>();
      if (!field) Fail("element \"" + a[0] + "\" has no input field");
      // Cleared first, so the typed text replaces the old content. No frame is run.
      field->SetText("");
      field->OnTextInput(a[1]);
      return;
    }
    if (n == "activate") { ElementArg(a[0])->SetActive(On(1)); return; }
    // Takes effect at the next frame; until then a later "screen" replaces this one.
    if (n == "screen") { pendingScreen_ = {static_cast<int>(Num(0)), static_cast<int>(Num(1))}; return; }
    if (n == "safearea") {
      pendingSafeArea_ = tv::RectF{static_cast<float>(Num(0)), static_cast<float>(Num(1)), static_cast<float>(Num(2)),
                                   static_cast<float>(Num(3))};
      return;
    }
    if (n == "ads") {
      std::string error;
      if (!hooks_.AdsCommand(*session_, a, &error)) Fail(error);
      if (engine.quitRequested()) quit_ = true;
      return;
    }
    if (n == "dump") {
      json s = Snapshot();
      if (a.empty()) {
        // Invalid UTF-8 in game texts is written as the replacement character, where the default
        // handler would throw.
        std::printf("%s\n", s.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
        return;
      }
      json v;
      if (!Lookup(s, a[0], &v)) Fail("nothing at " + a[0]);
      std::printf("%s\n", v.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
      return;
    }
    if (n == "expect") {
      json want = json::parse(a[1]);
      json got;
      bool found = Lookup(Snapshot(), a[0], &got);
      // A path that leads nowhere counts as a failed expectation and the script goes on, whereas
      // "dump" and "mark" treat it as a script error.
      Expectation(found && NearlyEqual(want, got), a[0] + " = " + want.dump(), found ? got : json("(nothing)"));
      return;
    }
    if (n == "expect-contains") {
      json want = json::parse(a[1]);
      json got;
      bool found = Lookup(Snapshot(), a[0], &got);
      bool ok = false;
      // An array must hold an item nearly equal to the wanted value, and a string must contain the
      // wanted string. Other combinations fail.
      if (found && got.is_array()) {
        for (const json& item : got) ok = ok || NearlyEqual(want, item);
      } else if (found && got.is_string() && want.is_string()) {
        ok = got.get<std::string>().find(want.get<std::string>()) != std::string::npos;
      }
      Expectation(ok, a[0] + " to contain " + want.dump(), found ? got : json("(nothing)"));
      return;
    }
    if (n == "expect-log") {
      bool ok = engine.log.Contains(a[0]);
      Expectation(ok, "a log line containing \"" + a[0] + "\"", json("(no such line)"));
      return;
    }
    if (n == "mark") {
      json v;
      if (!Lookup(Snapshot(), a[1], &v)) Fail("nothing at " + a[1]);
      // Stores a copy of the value, so it stays as it was at this moment; marking the same name
      // again replaces it.
      marks_[a[0]] = v;
      return;
    }
    // Arguments are the pointer, the mark's name and the wanted difference, now minus mark: a mark
    // of 3 and a present 5 give 2. Arrays of equal length are subtracted item by item, so a
    // position can be checked as a pair.
    if (n == "expect-delta") {
      auto mark = marks_.find(a[1]);
      if (mark == marks_.end()) Fail("no mark named \"" + a[1] + "\"");
      json want = json::parse(a[2]);
      json now;
      bool found = Lookup(Snapshot(), a[0], &now);
      json delta;
      bool ok = found;
      if (found && now.is_number() && mark->second.is_number()) {
        delta = now.get<double>() - mark->second.get<double>();
      } else if (found && now.is_array() && mark->second.is_array() && now.size() == mark->second.size()) {
        delta = json::array();
        for (std::size_t i = 0; i < now.size() && ok; ++i) {
          // The first item that is not a number ends the loop and fails the check, which then
          // reports "(not numbers)" and not a partial difference.
          ok = now[i].is_number() && mark->second[i].is_number();
          if (ok) delta.push_back(now[i].get<double>() - mark->second[i].get<double>());
        }
      } else {
        ok = false;
      }
      Expectation(ok && NearlyEqual(want, delta), a[0] + " - mark " + a[1] + " = " + want.dump(),
                  ok ? delta : json("(not numbers)"));
      return;
    }
    if (n == "screenshot") {
      std::string error;
      if (!hooks_.Screenshot(*session_, Resolve(a[0]), &error)) Fail(error);
      return;
    }
    Fail("unknown command \"" + n + "\"");
  }

  PlayScript script_;
  // Points into script_.commands, which must therefore stay unchanged during the run.
  const ScriptCommand* cmd_ = nullptr;
  GameOptions options_;
  RunHooks hooks_;
  // Null until Start. Declared after hooks_, so it is destroyed first, while the hooks still
  // exist.
  std::unique_ptr<GameSession> session_;
  bool started_ = false;
  // Set once the game asks to quit and not cleared again.
  bool quit_ = false;
  bool inTouchFrame_ = false;
  // Fingers on the screen by number, kept between commands until they lift.
  std::map<int, tv::Touch> touches_;
  std::optional<std::pair<int, int>> pendingScreen_;
  std::optional<tv::RectF> pendingSafeArea_;
  std::map<std::string, json> marks_;
  int expectations_ = 0;
  int failures_ = 0;
};

}  // namespace

// Returns 2 for wrong usage, an unreadable file or a script error, and otherwise Run's 0 or 1.
// Asking for help prints the usage to stdout and returns 0.
int RunCommand(const Args& args) {
  if (args.size() != 1 || args[0] == "--help") {
    std::fputs("usage: tovalen run PLAY_SCRIPT\n", args.size() == 1 ? stdout : stderr);
    return args.size() == 1 ? 0 : 2;
  }
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tovalen run: cannot read %s\n", args[0].c_str());
    return 2;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  PlayScript script;
  std::string error;
  // The whole script is parsed before the game is created, so a syntax error is reported without
  // running any command.
  if (!ParsePlayScript(buf.str(), args[0], &script, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  try {
    Runner runner(std::move(script));
    return runner.Run();
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "%s\n", e.message.c_str());
    return 2;
  }
}

}  // namespace tovalen::app
