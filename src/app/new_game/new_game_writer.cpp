// Writes a new game folder, and the `tovalen new` command.
#include <cstdio>
#include <fstream>
#include <random>

#include "app/commands.hpp"
#include "app/new_game/new_game.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen::app {

namespace fs = std::filesystem;
using J = nlohmann::ordered_json;

namespace {

constexpr const char* NewUsage = "usage: tovalen new DIR [--title TEXT]\n";

// A value written on one line, with a space after each separator; numbers without a
// fraction keep none ("1", not "1.0")
std::string Inline(const J& v) {
  // 1.0 is written as 1, while 0.35 fails the comparison and goes to dump below.
  if (v.is_number_float() && v.get<double>() == static_cast<double>(static_cast<long long>(v.get<double>()))) {
    return std::to_string(static_cast<long long>(v.get<double>()));
  }
  if (!v.is_structured()) return v.dump();
  std::string out = v.is_object() ? "{" : "[";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it, first = false) {
    if (!first) out += ", ";
    // Keys are asked for only on objects, because the iterator of an array has none and throws.
    // Passing the key through dump quotes and escapes it.
    if (v.is_object()) out += J(it.key()).dump() + ": ";
    out += Inline(*it);
  }
  return out + (v.is_object() ? "}" : "]");
}

// Objects and arrays that fit within the line stay on one line
constexpr std::size_t LineWidth = 100;

// used is the width already taken on the current line. A top-level "name" key has a head of 2 + 8
// = 10, so its value stays on the line up to 90 bytes. Sizes are in bytes, so a Chinese character
// counts as three.
void Format(const J& v, int depth, std::size_t used, std::string& out) {
  std::string line = Inline(v);
  // Plain values and empty containers cannot be split, so they go out whole at any length.
  if (!v.is_structured() || v.empty() || used + line.size() <= LineWidth) {
    out += line;
    return;
  }
  const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
  const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
  out += v.is_object() ? "{\n" : "[\n";
  std::size_t i = 0;
  for (auto it = v.begin(); it != v.end(); ++it, ++i) {
    std::string head = indent + (v.is_object() ? J(it.key()).dump() + ": " : "");
    out += head;
    Format(*it, depth + 1, head.size(), out);
    out += i + 1 < v.size() ? ",\n" : "\n";
  }
  out += closing + (v.is_object() ? "}" : "]");
}

bool WriteText(const fs::path& file, const std::string& text, std::string* error) {
  // Binary mode keeps each line end a single newline on every platform. If the file cannot be
  // opened, the write does nothing and the test below reports it.
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) {
    *error = "cannot write " + tv::PathUtf8(file);
    return false;
  }
  return true;
}

}  // namespace

// Keeps ASCII letters and digits, lowercased, at most 40. "My Game 2" gives mygame2 and a dash
// with eight hex digits; a name wholly in Chinese leaves nothing and becomes game.
std::string MakeNewGameId(const std::string& folderName) {
  std::string slug;
  for (char c : folderName) {
    if (slug.size() == 40) break;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) slug += c;
    if (c >= 'A' && c <= 'Z') slug += static_cast<char>(c - 'A' + 'a');
  }
  if (slug.empty()) slug = "game";
  std::random_device random;
  // Eight digits and the closing null.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(random()));
  return slug + "-" + hex;
}

std::string FormatSceneJson(const J& scene) {
  std::string out;
  Format(scene, 0, 0, out);
  return out + "\n";
}

// Returns false with the reason in error, which must not be null. An existing empty folder is
// accepted, and a missing one is made along with its parents.
bool WriteNewGame(const fs::path& dir, const NewGameOptions& options, std::string* error) {
  std::error_code ec;
  if (fs::exists(dir, ec)) {
    if (!fs::is_directory(dir, ec)) {
      *error = tv::PathUtf8(dir) + " exists and is not a folder";
      return false;
    }
    if (!fs::is_empty(dir, ec)) {
      *error = tv::PathUtf8(dir) + " exists and is not empty: choose a new folder (nothing was written)";
      return false;
    }
  }
  const fs::path resources = dir / "resources";
  for (const fs::path& folder : {dir / "scene", dir / "data", resources / "Backgrounds", resources / "Portraits",
                                 resources / "Audio", resources / "Fonts"}) {
    fs::create_directories(folder, ec);
    if (ec) {
      *error = "cannot make " + tv::PathUtf8(folder) + ": " + ec.message();
      return false;
    }
  }
  NewGameOptions withId = options;
  // The name comes from the absolute path, because a folder given as "." has no letters in its
  // last part and would always become game.
  if (withId.gameId.empty()) withId.gameId = MakeNewGameId(tv::PathUtf8(tv::NormalPath(tv::AbsolutePath(dir, ec)).filename()));
  // The chain stops at the first failure, so error describes that one; files written before it
  // stay in the folder.
  return WriteText(dir / "scene" / "default.scene.json", FormatSceneJson(NewGameScene(withId)), error) &&
         WriteText(resources / "Tovalen_AllRoutes.txt", NewGameStory(options), error) &&
         WriteText(resources / "PrivacyPolicy.txt", NewGamePrivacyPolicy(options), error) &&
         WriteText(resources / "ThirdPartySDKDisclosure.txt", NewGameSdkDisclosure(), error) &&
         WriteText(dir / "README.md", NewGameReadme(options), error) &&
         WriteNewGamePictures(resources, error) && WriteNewGameSound(resources / "Audio" / "theme.wav", error);
}

// A path as a POSIX shell reads it back: as it is when it holds nothing special, else in
// single quotes (a quote inside written '\'')
std::string ShellQuoted(const std::string& path) {
  const bool plain = !path.empty() && path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                              "0123456789_-./+,:@%=") == std::string::npos;
  if (plain) return path;
  std::string out = "'";
  // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'. An empty path comes out as two quotes, still one
  // word.
  for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Returns 0 after success or help, and 2 for wrong arguments or a failed write.
int NewCommand(const Args& args) {
  std::string dir;
  NewGameOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      std::fputs(NewUsage, stdout);
      return 0;
    } else if (a == "--title") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        std::fprintf(stderr, "tovalen new: --title needs a text\n%s", NewUsage);
        return 2;
      }
      // Steps over the text, so a title may begin with a dash. A folder that does has to be given
      // as ./-name.
      options.title = args[++i];
    } else if (a.starts_with("-") || !dir.empty()) {
      std::fprintf(stderr, "tovalen new: unexpected argument \"%s\"\n%s", a.c_str(), NewUsage);
      return 2;
    } else {
      dir = a;
    }
  }
  if (dir.empty()) {
    std::fputs(NewUsage, stderr);
    return 2;
  }
  std::string error;
  if (!WriteNewGame(tv::Utf8Path(dir), options, &error)) {
    std::fprintf(stderr, "tovalen new: %s\n", error.c_str());
    return 2;
  }
  // The commands are meant to be pasted into a shell: a folder with spaces stays one word
  const std::string quoted = ShellQuoted(dir);
  // The two commands get the quoted path; the lines meant only for reading show it as typed.
  std::printf("wrote a new game in %s\n"
              "  play it:        tovalen play --game %s\n"
              "  its story:      %s/resources/Tovalen_AllRoutes.txt (docs/story-script.md)\n"
              "  check it:       tovalen lint --game %s\n",
              dir.c_str(), quoted.c_str(), dir.c_str(), quoted.c_str());
  return 0;
}

}  // namespace tovalen::app
