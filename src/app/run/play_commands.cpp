/*
 * Holds the table of play commands and the handlers that carry them out on a PlayRunner. Set-up
 * handlers mostly fill r.options; play handlers use r.session without testing it, so the session
 * must exist by then. Input handlers pass events to the engine's input and let the game advance so
 * that it can react, while the observation handlers look values up in a snapshot, or search the
 * log, and report through r.Expectation. Several handlers go on to use what a failed check has
 * just rejected, so r.Fail must not return to them.
 */
#include "app/run/play_commands.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/author/story_analysis.hpp"
#include "app/run/play_runner.hpp"
#include "app/run/story_value_json.hpp"
#include "app/session/story_place.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Kind = PlayArg::Kind;
using Args = std::vector<std::string>;

// These builders fill a PlayArg in the order kind, name, options; a kind chosen from fixed words
// leaves the name empty and lists the words separated by '|'.
constexpr PlayArg Word(std::string_view name) { return {Kind::Word, name, {}}; }
constexpr PlayArg OneOf(std::string_view options) { return {Kind::OneOf, {}, options}; }
constexpr PlayArg Literal(std::string_view options) { return {Kind::Literal, {}, options}; }
constexpr PlayArg Number(std::string_view name) { return {Kind::Number, name, {}}; }
constexpr PlayArg Count(std::string_view name) { return {Kind::Count, name, {}}; }
constexpr PlayArg Pointer() { return {Kind::Pointer, "POINTER", {}}; }
constexpr PlayArg Json() { return {Kind::Json, "JSON", {}}; }
constexpr PlayArg Text(std::string_view name) { return {Kind::Text, name, {}}; }
constexpr PlayArg AnyText(std::string_view name) { return {Kind::AnyText, name, {}}; }
constexpr PlayArg OnOff() { return OneOf("on|off"); }
constexpr PlayArg Phase() { return OneOf("began|moved|stationary|ended|cancelled"); }

tv::TouchPhase PhaseOf(const std::string& w) {
  if (w == "began") return tv::TouchPhase::Began;
  if (w == "moved") return tv::TouchPhase::Moved;
  if (w == "stationary") return tv::TouchPhase::Stationary;
  if (w == "ended") return tv::TouchPhase::Ended;
  // Reached for "cancelled", and for any other word as well, so the phase must have been checked
  // before this.
  return tv::TouchPhase::Canceled;
}

tv::RectF RectArgs(PlayRunner& r) {
  return tv::RectF{static_cast<float>(r.Num(0)), static_cast<float>(r.Num(1)), static_cast<float>(r.Num(2)),
                   static_cast<float>(r.Num(3))};
}

// The replace handler matters: with its default setting dump throws on invalid UTF-8, and game
// text could then abort the run. An indent of -1 keeps the value on one line.
void Print(const json& value) { std::printf("%s\n", value.dump(-1, ' ', false, json::error_handler_t::replace).c_str()); }

// Set-up

void RunScript(PlayRunner& r, const ScriptCommand& c) {
  // As the game and lint read a script: UTF-16 with a byte order mark decoded, a file
  // that cannot be read an error
  std::string error;
  std::optional<std::string> text = ReadScriptFile(r.Resolve(c.args[0]), &error);
  // The next line dereferences text, so the handler depends on r.Fail leaving it here.
  if (!text) r.Fail(error);
  r.options.scriptText = std::move(*text);
  // Folder and extension are dropped: "story/ch1.txt" gives the name "ch1".
  r.options.scriptName = fs::path(c.args[0]).stem().string();
}

void RunPref(PlayRunner& r, const ScriptCommand& c) {
  if (c.args[0] == "int") {
    long long v = 0;
    ParseInt(c.args[2], &v);
    r.options.prefInts.emplace_back(c.args[1], static_cast<int>(v));
  } else {
    r.options.prefTexts.emplace_back(c.args[1], c.args[2]);
  }
}

void RunSafeArea(PlayRunner& r, const ScriptCommand&) {
  // Once the game has started, the options are no longer the place for a change, so the rectangle
  // is left pending on the runner instead.
  if (r.started()) {
    r.pendingSafeArea = RectArgs(r);
  } else {
    r.options.safeArea = RectArgs(r);
  }
}

// Input

// Frames until the current line has typed; an expectation failed when it has not within the limit
void RunWaitTyped(PlayRunner& r, const ScriptCommand& c) {
  const double limit = c.args.empty() ? 10 : r.Num(0);
  // Seconds become frames at 60 per second, rounded up: the default 10 gives 600 and 0.01 gives 1.
  // Taking off 1e-9 keeps a tiny rounding error in the product from adding a whole frame.
  const auto maxFrames = static_cast<long long>(std::ceil(limit * 60.0 - 1e-9));
  const TovalenRovuvuDE* story = r.session->story;
  // isTyping is tested before each frame, so a line that has already typed costs no frames, and a
  // limit of 0 passes only in that case.
  for (long long i = 0; i < maxFrames && story->isTyping && !r.quit; ++i) r.Frame();
  // A game that quits while waiting is not counted as a failed expectation.
  if (!story->isTyping || r.quit) return;
  // currentLineIndex counts from 0, while scripts and messages count lines from 1.
  const std::string where = story->currentNode ? "node \"" + story->currentNode->nodeId + "\" line " +
                                                     std::to_string(story->currentLineIndex + 1)
                                               : std::string("a line");
  r.Expectation(false, where + " to finish typing within " + (c.args.empty() ? std::string("10") : c.args[0]) + " s",
                json(story->typingText));
}

// The game screen at a node's line, as `tovalen play --node ID --line N` opens it; a node
// or line that does not exist is an error naming what was shown instead. A node whose
// commands route on before its first line opens where they lead, as the game does
void RunOpen(PlayRunner& r, const ScriptCommand& c) {
  long long line = 1;
  if (c.args.size() > 1) ParseInt(c.args[1], &line);
  if (line < 1) r.Fail("expected a line number >= 1");
  const StoryPlace shown = OpenStoryAt(*r.session->story, StoryPlace{c.args[0], static_cast<int>(line - 1)});
  // Must come before the comparison of node ids, or a missing node would be reported as one that
  // routes on.
  if (!r.session->story->nodes.Contains(c.args[0])) r.Fail("the story has no node \"" + c.args[0] + "\"");
  if (shown.nodeId != c.args[0]) {
    if (line > 1) {
      r.Fail("node \"" + c.args[0] + "\" routes on to node \"" + shown.nodeId + "\" before its first line: its line " +
             std::to_string(line) + " cannot be opened");
    }
    return;
  }
  if (shown.line != line - 1) r.Fail("node \"" + c.args[0] + "\" has no line " + std::to_string(line));
}

void RunSetLanguage(PlayRunner& r, const ScriptCommand& c) {
  TovalenRovuvuDE& story = *r.session->story;
  if (story.SetLanguage(c.args[0])) return;
  // Collects the offered tags, separated by commas, so that the message shows which names would
  // have worked.
  std::string offered;
  for (const std::string& tag : story.languages.offered) offered += (offered.empty() ? "" : ", ") + tag;
  r.Fail("the game offers no language \"" + c.args[0] + "\" (it offers " + offered + ")");
}

void RunKey(PlayRunner& r, const ScriptCommand& c) {
  tv::Input& input = r.session->engine.input;
  tv::KeyCode key = r.KeyArg(c.args[1]);
  // "press" passes through both blocks and takes two frames: one in which the game sees the key go
  // down and one in which it sees it released. "down" and "up" take one frame each, and "down"
  // leaves the key held.
  if (c.args[0] == "down" || c.args[0] == "press") {
    r.feed().KeyDown(input, key);
    r.Frame();
  }
  if (c.args[0] == "up" || c.args[0] == "press") {
    r.feed().KeyUp(input, key);
    r.Frame();
  }
}

void RunMouse(PlayRunner& r, const ScriptCommand& c) {
  tv::Input& input = r.session->engine.input;
  tv::Vec2 p = r.Point(1, 2);
  if (c.args[0] == "move") r.feed().MouseMove(input, p);
  if (c.args[0] == "down" || c.args[0] == "up") r.feed().MouseButton(input, c.args[0] == "down", p);
  r.Frame();
}

// One wheel movement of DY steps (positive: away from the player, "up") at X Y
void RunWheel(PlayRunner& r, const ScriptCommand&) {
  tv::Input& input = r.session->engine.input;
  // The wheel event carries no position, so the pointer has to be moved to X Y first. The
  // horizontal part is 0.
  r.feed().MouseMove(input, r.Point(0, 1));
  r.feed().MouseWheel(input, {0, static_cast<float>(r.Num(2))});
  r.Frame();
}

void RunClick(PlayRunner& r, const ScriptCommand& c) {
  tv::Input& input = r.session->engine.input;
  // The point is worked out once, so the release lands where the press did even if the first frame
  // moves the element.
  tv::Vec2 p = c.args.size() == 2 ? r.Point(0, 1) : r.CentreOf(c.args[0]);
  r.feed().MouseButton(input, true, p);
  // A frame between press and release lets the game see them as separate events.
  r.Frame();
  r.feed().MouseButton(input, false, p);
  r.Frame();
}

void RunRightClick(PlayRunner& r, const ScriptCommand&) {
  tv::Input& input = r.session->engine.input;
  // The right button is sent as a key, which has no coordinates, so the pointer must already be in
  // place.
  r.feed().MouseMove(input, r.Point(0, 1));
  r.feed().KeyDown(input, tv::Key::MouseRight);
  r.Frame();
  r.feed().KeyUp(input, tv::Key::MouseRight);
  r.Frame();
}

void RunPad(PlayRunner& r, const ScriptCommand& c) {
  tv::Input& input = r.session->engine.input;
  // The pad is created by the first pad command and stays with the runner, so a button held by
  // "down" can be released by a later "up".
  if (!r.pad) r.pad = std::make_unique<VirtualPad>();
  std::string error;
  for (bool down : {true, false}) {
    // Skips the half that was not asked for: "down" runs just the true pass, "up" just the false
    // pass, and "press" runs both, with a frame after each.
    if ((down && c.args[0] == "up") || (!down && c.args[0] == "down")) continue;
    if (!r.pad->Set(c.args[1], down, r.feed(), input, error)) r.Fail(error);
    r.Frame();
  }
}

void RunTouch(PlayRunner& r, const ScriptCommand& c) {
  long long finger = 0;
  if (c.args.size() == 4) ParseInt(c.args[3], &finger);
  r.Touch(PhaseOf(c.args[0]), r.Point(1, 2), static_cast<int>(finger));
  // Between touch-frame and end-frame the touches are left to gather, so several fingers can be
  // delivered together; outside such a block each touch is flushed at once.
  if (!r.inTouchFrame) r.FlushTouches();
}

void RunTouchFrame(PlayRunner& r, const ScriptCommand&) {
  if (r.inTouchFrame) r.Fail("touch-frame inside touch-frame");
  r.inTouchFrame = true;
}

void RunEndFrame(PlayRunner& r, const ScriptCommand&) {
  if (!r.inTouchFrame) r.Fail("end-frame without touch-frame");
  // The flag is cleared before flushing, so touches that follow are again flushed one by one.
  r.inTouchFrame = false;
  r.FlushTouches();
}

void RunTap(PlayRunner& r, const ScriptCommand& c) {
  tv::Vec2 p = r.CentreOf(c.args[0]);
  // The same finger number must be used for began and ended, as that is what ties the two into one
  // touch. The flush between them delivers them separately.
  int finger = r.FreeFinger();
  r.Touch(tv::TouchPhase::Began, p, finger);
  r.FlushTouches();
  r.Touch(tv::TouchPhase::Ended, p, finger);
  r.FlushTouches();
}

void RunPress(PlayRunner& r, const ScriptCommand& c) {
  auto* button = r.ElementArg(c.args[0])->GetComponent<tv::Button>();
  // Fail must not return here either, since button is dereferenced just below.
  if (!button) r.Fail("element \"" + c.args[0] + "\" has no button");
  // Most buttons are wired by the scene's start steps, which run in the first frame
  if (button->onClick.runtimeListenerCount() + button->onClick.GetPersistentEventCount() == 0) {
    std::fprintf(stderr, "tovalen run: warning: %s:%d: press %s: the button has no click listener%s\n",
                 r.fileName().c_str(), c.line, c.args[0].c_str(),
                 r.session->engine.frame() == 0 ? " yet (run `frames 1` after start: the scene wires its buttons in the first frame)" : "");
  }
  // Calls the listeners directly, without pointer events or a frame, so it also works on a button
  // that a click at its centre would not reach. With no listeners there is just the warning above,
  // not a failure.
  if (!r.quit) button->onClick.Invoke();
  r.NoteQuit();
}

void RunType(PlayRunner& r, const ScriptCommand& c) {
  auto* field = r.ElementArg(c.args[0])->GetComponent<tv::InputField>();
  if (!field) r.Fail("element \"" + c.args[0] + "\" has no input field");
  // Clearing first makes the new text replace the old contents instead of adding to them; an empty
  // TEXT leaves the field cleared.
  field->SetText("");
  field->OnTextInput(c.args[1]);
}

void RunAds(PlayRunner& r, const ScriptCommand& c) {
  std::string error;
  // The arguments are handed over whole, so their meaning is decided by the hook and not here.
  if (!r.hooks.AdsCommand(*r.session, c.args, &error)) r.Fail(error);
  r.NoteQuit();
}

// Observation

json Found(PlayRunner& r, const std::string& pointer, bool* found) {
  // Works on a snapshot taken at the moment of the call; the result has meaning only when *found
  // is true.
  json got;
  *found = r.Lookup(r.Snapshot(), pointer, &got);
  return got;
}

void RunDump(PlayRunner& r, const ScriptCommand& c) {
  json s = r.Snapshot();
  if (c.args.empty()) return Print(s);
  json v;
  if (!r.Lookup(s, c.args[0], &v)) r.Fail("nothing at " + c.args[0]);
  Print(v);
}

void RunExpect(PlayRunner& r, const ScriptCommand& c) {
  // json::parse throws on malformed text, so the argument must have been checked as JSON before
  // the command runs.
  json want = json::parse(c.args[1]);
  bool found = false;
  json got = Found(r, c.args[0], &found);
  // A missing place fails even when null is expected, because found is tested as well as the
  // value.
  r.Expectation(found && NearlyEqual(want, got), c.args[0] + " = " + want.dump(), found ? got : json("(nothing)"));
}

void RunExpectContains(PlayRunner& r, const ScriptCommand& c) {
  json want = json::parse(c.args[1]);
  bool found = false;
  json got = Found(r, c.args[0], &found);
  bool ok = false;
  // For an array one nearly equal element is enough; for a string the wanted text must occur
  // inside it. Other pairs, such as a number sought in a string or anything in an object, fail.
  if (found && got.is_array()) {
    for (const json& item : got) ok = ok || NearlyEqual(want, item);
  } else if (found && got.is_string() && want.is_string()) {
    ok = got.get<std::string>().find(want.get<std::string>()) != std::string::npos;
  }
  r.Expectation(ok, c.args[0] + " to contain " + want.dump(), found ? got : json("(nothing)"));
}

void RunExpectLog(PlayRunner& r, const ScriptCommand& c) {
  r.Expectation(r.session->engine.log.Contains(c.args[0]), "a log line containing \"" + c.args[0] + "\"",
                json("(no such line)"));
}

void RunMark(PlayRunner& r, const ScriptCommand& c) {
  json v;
  if (!r.Lookup(r.Snapshot(), c.args[1], &v)) r.Fail("nothing at " + c.args[1]);
  // Marking again under the same name replaces the earlier value. Any kind of value is accepted;
  // whether it is numeric is tested by expect-delta.
  r.marks[c.args[0]] = v;
}

// Compares the change since a mark with the expected JSON. With 10 marked and 15 now, the delta is
// 5; for arrays of equal length it is taken element by element, so [1,1] marked and [3,4] now
// gives [2,3]. The pointer is given again and need not be the one that was marked.
void RunExpectDelta(PlayRunner& r, const ScriptCommand& c) {
  auto mark = r.marks.find(c.args[1]);
  if (mark == r.marks.end()) r.Fail("no mark named \"" + c.args[1] + "\"");
  json want = json::parse(c.args[2]);
  bool found = false;
  json now = Found(r, c.args[0], &found);
  json delta;
  bool ok = found;
  if (found && now.is_number() && mark->second.is_number()) {
    delta = now.get<double>() - mark->second.get<double>();
  } else if (found && now.is_array() && mark->second.is_array() && now.size() == mark->second.size()) {
    delta = json::array();
    // Stops at the first pair that is not two numbers; the partial delta is then neither compared
    // nor reported.
    for (std::size_t i = 0; i < now.size() && ok; ++i) {
      ok = now[i].is_number() && mark->second[i].is_number();
      if (ok) delta.push_back(now[i].get<double>() - mark->second[i].get<double>());
    }
  } else {
    ok = false;
  }
  // ok comes first because delta stays null when nothing could be subtracted, and must not be
  // compared in that case.
  r.Expectation(ok && NearlyEqual(want, delta), c.args[0] + " - mark " + c.args[1] + " = " + want.dump(),
                ok ? delta : json("(not numbers)"));
}

void RunScreenshot(PlayRunner& r, const ScriptCommand& c) {
  std::string error;
  if (!r.hooks.Screenshot(*r.session, r.Resolve(c.args[0]), &error)) r.Fail(error);
}

constexpr auto SetUp = PlayWhen::SetUp;
constexpr auto Play = PlayWhen::Play;

// The one list of commands. An entry holds the name, its accepted argument forms, when it may run
// and its handler. The forms are alternatives: click has two, X Y or NAME, and an empty inner pair
// of braces is a form without arguments. Being a function-local static, the table is built on
// first use and then stays in place until the program ends.
const std::vector<PlayCommandEntry>& Table() {
  static const std::vector<PlayCommandEntry> table = {
      // Set-up
      {"game", {{Text("DIR")}}, SetUp, [](PlayRunner& r, const ScriptCommand& c) { r.options.gameDir = r.Resolve(c.args[0]); }},
      {"scene", {{Text("FILE")}}, SetUp, [](PlayRunner& r, const ScriptCommand& c) { r.options.sceneFile = r.Resolve(c.args[0]); }},
      {"script", {{Text("FILE")}}, SetUp, RunScript},
      {"size", {{Count("W"), Count("H")}}, SetUp,
       [](PlayRunner& r, const ScriptCommand&) {
         r.options.width = static_cast<int>(r.Num(0));
         r.options.height = static_cast<int>(r.Num(1));
       }},
      {"safearea", {{Number("X"), Number("Y"), Number("W"), Number("H")}}, PlayWhen::Any, RunSafeArea},
      {"mobile", {{OnOff()}}, SetUp, [](PlayRunner& r, const ScriptCommand&) { r.options.mobile = r.On(0); }},
      {"preview", {{OnOff()}}, SetUp, [](PlayRunner& r, const ScriptCommand&) { r.options.preview = r.On(0); }},
      {"prefs", {{Text("FILE")}}, SetUp, [](PlayRunner& r, const ScriptCommand& c) { r.options.prefsFile = r.Resolve(c.args[0]); }},
      {"pref", {{Literal("int"), Word("KEY"), {Kind::Int, "N", {}}}, {Literal("text"), Word("KEY"), AnyText("TEXT")}}, SetUp,
       RunPref},
      {"set", {{Word("FIELD"), Json()}}, SetUp,
       [](PlayRunner& r, const ScriptCommand& c) {
         // Settings are appended, not merged, so their order in the script is kept and a field may
         // appear twice.
         r.options.storySettings.emplace_back(c.args[0], json::parse(c.args[1]));
         r.NoteSetting("set " + c.args[0]);
       }},
      {"set-ads", {{Word("FIELD"), Json()}}, SetUp,
       [](PlayRunner& r, const ScriptCommand& c) {
         r.options.adsSettings.emplace_back(c.args[0], json::parse(c.args[1]));
         r.NoteSetting("set-ads " + c.args[0]);
       }},
      {"var", {{{Kind::Variable, "NAME", {}}, {Kind::Value, "JSON", {}}}}, SetUp,
       [](PlayRunner& r, const ScriptCommand& c) {
         // The converted value is dereferenced untested, so the JSON must be of a kind a story
         // variable can hold. A later var for the same name replaces the earlier one.
         r.options.newGameVariables.insert_or_assign(c.args[0], *StoryValueFromJson(json::parse(c.args[1])));
       }},
      {"ads scripted", {{}}, SetUp, [](PlayRunner& r, const ScriptCommand& c) { r.options.adsMode = c.args[0]; }},
      {"ads simulated", {{}}, SetUp, [](PlayRunner& r, const ScriptCommand& c) { r.options.adsMode = c.args[0]; }},
      {"ads none", {{}}, SetUp, [](PlayRunner& r, const ScriptCommand& c) { r.options.adsMode = c.args[0]; }},
      {"date", {{Text("DATE")}}, PlayWhen::Any,
       [](PlayRunner& r, const ScriptCommand& c) {
         // Kept on the runner because no session exists during set-up; with a session running, the
         // clock is changed at once too.
         r.date = c.args[0];
         // The lambda owns a copy of the date, so a later change to r.date does not reach an
         // installed source.
         if (r.session) r.session->engine.clock.SetDateSource([d = r.date] { return d; });
       }},
      {"close", {{}}, Play,
       [](PlayRunner& r, const ScriptCommand&) {
         tv::Engine& engine = r.session->engine;
         // The game's own close handler is asked first, and returning true means it has dealt with
         // the request. Without a handler, or when it returns false, the engine is told to quit.
         if (!engine.closeRequested || !engine.closeRequested()) engine.RequestQuit();
         // Run in both cases, so the game can act on the request.
         r.Frame();
       }},
      {"start", {{}}, SetUp, [](PlayRunner& r, const ScriptCommand&) { r.Start(); }},
      // Time
      {"frames", {{Count("N")}}, Play,
       [](PlayRunner& r, const ScriptCommand& c) {
         long long n = 0;
         ParseInt(c.args[0], &n);
         r.Frames(n);
       }},
      {"wait", {{{Kind::Seconds, "SECONDS", {}}}}, Play,
       [](PlayRunner& r, const ScriptCommand&) { r.Frames(static_cast<long long>(std::ceil(r.Num(0) * 60.0 - 1e-9))); }},
      {"open", {{Word("NODE")}, {Word("NODE"), Count("LINE")}}, Play, RunOpen},
      {"set-language", {{Word("LANG")}}, Play, RunSetLanguage},
      {"wait-typed", {{}, {{Kind::Limit, "MAX_SECONDS", {}}}}, Play, RunWaitTyped},
      // Input
      {"key", {{OneOf("down|up|press"), Word("KEY")}}, Play, RunKey},
      {"mouse", {{OneOf("down|up|move"), Number("X"), Number("Y")}}, Play, RunMouse},
      {"wheel", {{Number("X"), Number("Y"), Number("DY")}}, Play, RunWheel},
      {"click", {{Number("X"), Number("Y")}, {Word("NAME")}}, Play, RunClick},
      {"right-click", {{Number("X"), Number("Y")}}, Play, RunRightClick},
      {"pad", {{OneOf("down|up|press"), OneOf(VirtualPad::ButtonNames)}}, Play, RunPad},
      {"touch", {{Phase(), Number("X"), Number("Y")}, {Phase(), Number("X"), Number("Y"), Count("FINGER")}}, Play, RunTouch},
      {"touch-frame", {{}}, Play, RunTouchFrame},
      {"end-frame", {{}}, Play, RunEndFrame},
      {"tap", {{Word("NAME")}}, Play, RunTap},
      {"press", {{Word("NAME")}}, Play, RunPress},
      {"type", {{Word("NAME"), AnyText("TEXT")}}, Play, RunType},
      {"activate", {{Word("NAME"), OnOff()}}, Play,
       [](PlayRunner& r, const ScriptCommand& c) { r.ElementArg(c.args[0])->SetActive(r.On(1)); }},
      {"screen", {{Count("W"), Count("H")}}, Play,
       [](PlayRunner& r, const ScriptCommand&) {
         // Only records the new size as pending; this handler runs no frame itself.
         r.pendingScreen = {static_cast<int>(r.Num(0)), static_cast<int>(r.Num(1))};
       }},
      // The scripted ad SDK
      {"ads init", {{OneOf("ok|fail"), AnyText("TEXT")}}, Play, RunAds},
      {"ads load", {{OneOf("ok|fail"), AnyText("TEXT")}}, Play, RunAds},
      {"ads mode-init", {{OneOf("sync-ok|sync-fail|defer")}}, Play, RunAds},
      {"ads mode-load", {{OneOf("sync-ok|sync-fail|defer")}}, Play, RunAds},
      {"ads show", {{OneOf("accept|refuse")}}, Play, RunAds},
      {"ads valid", {{OneOf("true|false")}}, Play, RunAds},
      {"ads close", {{}}, Play, RunAds},
      {"ads click", {{}}, Play, RunAds},
      // Observation
      {"dump", {{}, {Pointer()}}, Play, RunDump},
      {"expect", {{Pointer(), Json()}}, Play, RunExpect},
      {"expect-contains", {{Pointer(), Json()}}, Play, RunExpectContains},
      {"expect-log", {{Text("TEXT")}}, Play, RunExpectLog},
      {"mark", {{Word("NAME"), Pointer()}}, Play, RunMark},
      {"expect-delta", {{Pointer(), Word("MARK"), Json()}}, Play, RunExpectDelta},
      {"screenshot", {{Text("FILE")}}, Play, RunScreenshot},
  };
  return table;
}

}  // namespace

// The span looks into the static table, so it stays valid and copies nothing.
std::span<const PlayCommandEntry> PlayCommands() { return Table(); }

// The name must match exactly, including the blank in two-word names such as "ads init". Returns
// null for an unknown name; otherwise the pointer goes into the static table and may be kept.
const PlayCommandEntry* FindPlayCommand(std::string_view name) {
  for (const PlayCommandEntry& c : Table()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

bool HasPlaySubCommands(std::string_view name) {
  for (const PlayCommandEntry& c : Table()) {
    // The blank after the prefix is what marks a sub-command: "ads" matches through "ads
    // scripted", but "set" does not match through "set-ads". The length test comes first so that
    // the index stays inside the name.
    if (c.name.size() > name.size() && c.name.starts_with(name) && c.name[name.size()] == ' ') return true;
  }
  return false;
}

}  // namespace tovalen::app
