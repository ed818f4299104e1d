/*
 * Reads the play command line through one table, whose rows pair an option's name and help with a
 * function that stores its value. ReadPlayOptions goes through the arguments from left to right,
 * finds the row, takes the next argument if the row names a value, and calls the setter; an empty
 * string back means success, other text is the error to print. PlayUsage walks the same rows.
 * Setters check one value each, so a rule about two options together belongs after the loop.
 */
#include "app/play/play_options.hpp"

#include <algorithm>
#include <iterator>

#include "app/author/story_analysis.hpp"
#include "app/run/play_script.hpp"
#include "engine/backend/sdl/window/device_profiles.hpp"

namespace tovalen::app {

namespace {

// Splits at the first "x", so "1280x720" gives 1280 and 720. Each side must lie between 64 and
// 16384, which also makes the casts to int exact. The outputs are written only when both sides
// pass, so refused text leaves the earlier size in place.
bool ParseSize(const std::string& text, int* w, int* h) {
  std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!ParseInt(text.substr(0, x), &a) || !ParseInt(text.substr(x + 1), &b)) return false;
  if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
  *w = static_cast<int>(a);
  *h = static_cast<int>(b);
  return true;
}

using R = PlayRequest;
using V = const std::string&;

// Rows appear in the usage text in this order. The lambdas capture nothing, which lets them
// convert to the plain function pointer in PlayOption; all they change is the request passed in.
// They return std::string explicitly so that each has a single return type.
const PlayOption Table[] = {
    {"--game", "DIR", "a folder", "game folder (default: the bundled demo)",
     [](R& r, V v) { r.options.gameDir = v; return std::string(); }},
    {"--scene", "FILE", "a file", "scene description (default: DIR/scene/default.scene.json)",
     [](R& r, V v) { r.options.sceneFile = v; return std::string(); }},
    {"--script", "FILE", "a file", "the story script to play instead of the game's own",
     [](R& r, V v) {
       std::string error;
       r.scriptFile = v;
       // The script is read while the options are parsed, so an unreadable file is refused before
       // a window opens. The path is kept as well, for --watch.
       r.options.scriptText = ReadScriptFile(v, &error);
       // Tests whether there is a text, not whether it has content, so an empty text is accepted.
       return r.options.scriptText ? std::string() : error;
     }},
    {"--node", "ID", "a node id", "start a new game at this node (no privacy panel, intro or ads)",
     [](R& r, V v) { r.startNode = v; return std::string(); }},
    {"--line", "N", "a number", "with --node: at the node's N-th line (1 = its first)",
     [](R& r, V v) {
       long long n = 0;
       // The upper limit keeps the cast to int below in range.
       if (!ParseInt(v, &n) || n < 1 || n > 1000000) return std::string("--line expects a line number >= 1");
       r.startLine = static_cast<int>(n);
       return std::string();
     }},
    {"--watch", nullptr, nullptr, "reload the story, the scene and resources when they change on disk",
     [](R& r, V) { r.watch = true; return std::string(); }},
    {"--prefs", "FILE", "a file", "preference store (default: under the user's data folder)",
     [](R& r, V v) { r.options.prefsFile = v; return std::string(); }},
    {"--size", "WxH", "WxH", "window size (default 1280x720)",
     [](R& r, V v) {
       if (!ParseSize(v, &r.sdl.width, &r.sdl.height)) return std::string("--size expects WxH, for example 1280x720");
       return std::string();
     }},
    {"--fullscreen", nullptr, nullptr, "full screen", [](R& r, V) { r.sdl.fullscreen = true; return std::string(); }},
    {"--device", "NAME", "a profile name", "simulate a phone's resolution and safe area: ",
     [](R& r, V v) {
       r.sdl.device = v;
       // The name is already stored when it is looked up; a refusal stops the command, so an
       // unknown one is not used.
       if (tv::FindDeviceProfile(v)) return std::string();
       return "unknown device \"" + v + "\" (known: " + tv::DeviceProfileNames() + ")";
     },
     [] { return tv::DeviceProfileNames(); }},
    {"--preview", nullptr, nullptr, "authoring preview (the game reports it runs in the editor)",
     [](R& r, V) { r.sdl.preview = true; return std::string(); }},
    {"--ads", "MODE", "scene|simulated|none",
     "scene (default: the simulated SDK where the scene asks for it), simulated, none",
     [](R& r, V v) {
       r.options.adsMode = v;
       if (v == "scene" || v == "simulated" || v == "none") return std::string();
       return std::string("--ads expects scene, simulated or none");
     }},
    {"--mute", nullptr, nullptr, "no sound device", [](R& r, V) { r.sdl.mute = true; return std::string(); }},
    {"--frames", "N", "a number", "quit after N frames (with --screenshot: save the last one)",
     [](R& r, V v) {
       long long n = 0;
       if (!ParseInt(v, &n) || n < 1) return std::string("--frames expects a number >= 1");
       r.sdl.quitAfterFrames = static_cast<int>(n);
       return std::string();
     }},
    {"--screenshot", "FILE", "a file", "PNG of the last frame drawn",
     [](R& r, V v) { r.sdl.screenshotPath = v; return std::string(); }},
    {"--quit-after", "S", "seconds", "quit after S seconds",
     [](R& r, V v) {
       double seconds = 0;
       if (!ParseNumber(v, &seconds) || seconds <= 0) return std::string("--quit-after expects seconds > 0");
       r.sdl.quitAfterSeconds = seconds;
       return std::string();
     }},
    {"--report-first-frame", nullptr, nullptr, "print the time from start to the first presented frame",
     [](R& r, V) { r.sdl.reportFirstFrame = true; return std::string(); }},
    {"--report-line-frames", nullptr, nullptr, "print the main thread's time of the frames that show a new line",
     [](R& r, V) { r.reportLineFrames = true; return std::string(); }},
};

// The usage text's column for the help texts; a longer option pushes its own text on
constexpr std::size_t HelpColumn = 19;

}  // namespace

// Sets the defaults before any option is read, so a setter only has to overwrite what its option
// changes.
PlayRequest::PlayRequest() {
  options.gameDir = DefaultGameDir();
  options.inMemoryPrefs = false;
  options.adsMode = "scene";
  options.windowed = true;
}

std::span<const PlayOption> PlayOptions() { return Table; }

std::string PlayUsage() {
  std::string text = "usage: tovalen [play] [options]\n";
  for (const PlayOption& option : Table) {
    std::string left = option.name;
    if (option.valueName) left += std::string(" ") + option.valueName;
    // Pads to the help column, or leaves two spaces after a long name. "--size WxH" has 10
    // characters and grows to 19; "--report-first-frame" has 20 and grows to 22.
    left.resize(std::max(HelpColumn, left.size() + 2), ' ');
    text += "  " + left + option.help;
    if (option.helpEnd) text += option.helpEnd();
    text += '\n';
  }
  return text;
}

// Options take effect one by one, so a repeated option keeps its last value and an error leaves
// the request partly filled.
std::optional<int> ReadPlayOptions(const Args& args, PlayRequest* request, FILE* out, FILE* err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Recognised only where an option is expected: after "--game" it would be taken as the folder.
    // A refused option earlier in the list still wins with status 2.
    if (a == "--help" || a == "-h") {
      std::fputs(PlayUsage().c_str(), out);
      return 0;
    }
    auto option = std::find_if(std::begin(Table), std::end(Table), [&](const PlayOption& o) { return a == o.name; });
    if (option == std::end(Table)) {
      std::fprintf(err, "tovalen play: unknown option \"%s\"\n", a.c_str());
      std::fputs(PlayUsage().c_str(), err);
      return 2;
    }
    std::string value;
    if (option->valueName) {
      if (i + 1 >= args.size()) {
        std::fprintf(err, "tovalen play: %s needs %s\n", a.c_str(), option->valueNeeded);
        return 2;
      }
      // The next argument is taken as it stands, even with leading dashes, and the increment keeps
      // the loop from reading it again as an option.
      value = args[++i];
    }
    if (std::string error = option->set(*request, value); !error.empty()) {
      std::fprintf(err, "tovalen play: %s\n", error.c_str());
      return 2;
    }
  }
  // --preview sets only the window's flag; copying it here gives the game options the same value.
  request->options.preview = request->sdl.preview;
  // Checked after the loop so that --line may come before --node.
  if (request->startLine && !request->startNode) {
    std::fprintf(err, "tovalen play: --line needs --node\n");
    return 2;
  }
  return std::nullopt;
}

}  // namespace tovalen::app
