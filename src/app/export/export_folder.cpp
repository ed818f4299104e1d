/*
 * Holds the steps an export is put together from: checking the game, clearing and marking the
 * output folder, copying the game with its fonts, and finding prebuilt files. The check loads and
 * lints the game and fills the ExportGame, without writing to the output folder. Preparing and
 * marking belong together, because the marker written by one is what lets the other empty that
 * folder next time. The small file helpers below serve these steps and report failure through
 * their result and an error text.
 */
#include "app/export/export_folder.hpp"

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/author/story_analysis.hpp"
#include "app/export/font_subset.hpp"
#include "app/session/game_script.hpp"
#include "engine/assets/game_fonts.hpp"
#include "engine/assets/resource_loader.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene_file/json_reader.hpp"
#include "game/translation/po_file.hpp"
#include "game/translation/translation_table.hpp"

namespace tovalen::app {

namespace {

constexpr const char* DefaultThemeColor = "#000000";
constexpr std::string_view PictureExtensions[] = {".png", ".jpg", ".jpeg", ".webp", ".bmp", ""};

// Findings that mean the game cannot play as the player would get it
bool StopsPlay(const LintFinding& f) {
  // Findings with any other code do not stop an export, and CheckGameForExport does not report
  // them.
  static const std::set<std::string> codes = {"no-script", "no-nodes", "scene-shows-nothing", "missing-picture"};
  return codes.contains(f.code);
}

// Every "sprite" setting of the scene: the pictures its screens show
void SceneSprites(const nlohmann::json& j, const std::string& pointer, std::vector<std::pair<std::string, std::string>>& out) {
  // Depth-first walk that builds the JSON pointer on the way down, so a finding can name the spot,
  // such as /nodes/0/sprite.
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string p = pointer + "/" + it.key();
      if (it.key() == "sprite" && it->is_string() && !it->get_ref<const std::string&>().empty()) {
        out.emplace_back(it->get<std::string>(), p);
      } else {
        SceneSprites(*it, p, out);
      }
    }
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) SceneSprites(j[i], pointer + "/" + std::to_string(i), out);
  }
}

}  // namespace

// On false the error is set and `out` may be partly filled. The loaded game stays owned by `out`,
// so a caller can go on using it after the check.
bool CheckGameForExport(const fs::path& gameDir, ExportGame& out, std::string* error) {
  out.dir = gameDir;
  out.game = std::make_unique<LintedGame>();
  LintedGame& game = *out.game;
  std::string loadError;
  if (!LoadGameForLint(gameDir.string(), game, &loadError)) {
    *error = "the game cannot be loaded: " + loadError;
    return false;
  }
  std::vector<LintFinding> findings;
  if (!game.script.found) {
    findings.push_back({game.sceneFile, 0, LintSeverity::Warning, "no-script",
                        "the game has no story script (looked in " + ScriptSearchPlaces(game.session) + ")"});
  } else {
    StoryAnalysis analysis = AnalyzeScript(game.script.text);
    std::vector<LintFinding> script = LintScript(analysis, game.script.where);
    LintWithGame(game.script.text, game.script.where, game, analysis, script);
    findings.insert(findings.end(), script.begin(), script.end());
  }
  tv::Engine& engine = game.session.engine;
  const tv::Scene* scene = nullptr;
  // Ends with the last scene of the engine, or null, in which case the title, icon and color keep
  // what `out` had.
  for (const auto& s : engine.scenes()) scene = s.get();
  if (scene) {
    // The shown title falls back to the scene's name, while gameTitle is passed on as it is, even
    // empty.
    out.title = scene->gameTitle.empty() ? scene->name : scene->gameTitle;
    out.gameTitle = scene->gameTitle;
    out.gameId = scene->gameId;
    out.icon = scene->icon;
    out.themeColor = scene->themeColor.empty() ? DefaultThemeColor : scene->themeColor;
  }
  const fs::path resources = game.session.resources->resourcesRoot();
  {
    for (const auto& [id, pointer] : ScenePictures(game.sceneFile)) {
      if (!tv::ResolveConfined(resources, id, PictureExtensions)) {
        findings.push_back({game.sceneFile, 0, LintSeverity::Warning, "missing-picture",
                            pointer + ": the picture \"" + id + "\" is not in the game's resources folder"});
      }
    }
  }
  // An icon is optional, but one that is named and not found stops the export like any other
  // missing picture.
  if (!out.icon.empty()) {
    auto file = tv::ResolveConfined(resources, out.icon, PictureExtensions);
    if (file) {
      out.iconFile = *file;
    } else {
      findings.push_back({game.sceneFile, 0, LintSeverity::Warning, "missing-picture",
                          "/icon: the picture \"" + out.icon + "\" is not in the game's resources folder"});
    }
  }
  // Collects all the blocking findings first, so the author sees them in one run.
  std::string stops;
  for (const LintFinding& f : findings) {
    if (StopsPlay(f)) stops += "\n  " + FormatFinding(f);
  }
  if (!stops.empty()) {
    *error = "the game cannot play; lint reports:" + stops;
    return false;
  }
  // The parsed translations are thrown away; this only makes a broken file fail here, with its
  // line.
  for (const std::string& rel : TranslationFiles(gameDir)) {
    std::string bytes;
    if (!ReadBytes(gameDir / rel, &bytes)) {
      *error = "cannot read the translation " + (gameDir / rel).string();
      return false;
    }
    PoReadResult read = ReadPoFile(bytes);
    if (!read.ok) {
      const PoError& e = read.errors[0];
      *error = "the translation cannot be read: " + (gameDir / rel).string() + ":" + std::to_string(e.line) + ": " +
               e.message;
      return false;
    }
  }
  return true;
}

// An unreadable file or invalid JSON gives an empty list and no error.
std::vector<std::pair<std::string, std::string>> ScenePictures(const fs::path& sceneFile) {
  std::vector<std::pair<std::string, std::string>> sprites;
  std::string text;
  if (!ReadBytes(sceneFile, &text)) return sprites;
  tv::JsonRead read = tv::ReadJson(text);
  if (read.ok()) SceneSprites(read.value, "", sprites);
  return sprites;
}

// Accepts a new folder, an empty one, or one whose marker names the same kind. Everything in an
// accepted folder is deleted, so anything else is refused: a folder marked "linux" is not taken
// for "web".
bool PrepareExportFolder(const fs::path& out, const std::string& kind, std::string* error) {
  std::error_code ec;
  if (!fs::exists(out, ec)) {
    fs::create_directories(out, ec);
    if (ec) *error = "cannot make " + out.string() + ": " + ec.message();
    return !ec;
  }
  if (!fs::is_directory(out, ec)) {
    *error = out.string() + " exists and is not a folder; give a new folder or an earlier export";
    return false;
  }
  std::string marker;
  const bool empty = fs::is_empty(out, ec);
  if (!empty) {
    // Parsing without exceptions turns a missing, empty or malformed marker into a value that is
    // no object, which leads to the refusal below.
    nlohmann::json j = nlohmann::json::parse(ReadBytes(out / ExportMarkerFile, &marker) ? marker : "", nullptr, false);
    if (!j.is_object() || j.value("kind", "") != kind) {
      *error = out.string() + " is not empty and is not an earlier `tovalen export " + kind +
               "` (no " + ExportMarkerFile + " of that kind); give a new folder";
      return false;
    }
  }
  // The old marker is removed as well, so the folder counts as an earlier export again only after
  // MarkExportFolder.
  for (const fs::directory_entry& e : fs::directory_iterator(out, ec)) {
    fs::remove_all(e.path(), ec);
    if (ec) {
      *error = "cannot remove the earlier export's " + e.path().string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// The kind must be the same string PrepareExportFolder is given; the format number is not compared
// there.
bool MarkExportFolder(const fs::path& out, const std::string& kind, std::string* error) {
  return WriteBytes(out / ExportMarkerFile, nlohmann::json{{"kind", kind}, {"format", 1}}.dump() + "\n", error);
}

// 64-bit FNV-1a as 16 lower-case hex digits. It depends on the bytes alone, and empty input gives
// cbf29ce484222325. It is no cryptographic hash, and different contents can share a value.
std::string ContentHash(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static const char* digits = "0123456789abcdef";
  std::string s(16, '0');
  // Fills from the right with the lowest four bits first, so leading zeros stay and the length is
  // fixed.
  for (int i = 15; i >= 0; --i, h >>= 4) s[static_cast<std::size_t>(i)] = digits[h & 15];
  return s;
}

// An empty file succeeds with empty bytes; a file that cannot be opened leaves `bytes` as it was.
bool ReadBytes(const fs::path& file, std::string* bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteBytes(const fs::path& file, std::string_view bytes, std::string* error) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream o(file, std::ios::binary | std::ios::trunc);
  o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the rest, so the test after it also catches a disk that filled up at the end.
  o.close();
  if (!o) {
    *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Paths are relative to `dir`, with forward slashes, and sorted, because directory order is
// unspecified. A missing folder gives an empty list, which lets callers pass optional folders.
std::vector<std::string> FilesBelow(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] == '.') {
      // Skipping the entry alone would still walk into a hidden folder, so its descent is turned
      // off too.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), dir, ec).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool CopyFileTo(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) *error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
  return !ec;
}

// Takes only files directly in the folder and named by a language tag: translations/en.po counts,
// translations/old/en.po does not. The results are relative to the game folder.
std::vector<std::string> TranslationFiles(const fs::path& gameDir) {
  std::vector<std::string> out;
  for (const std::string& rel : FilesBelow(gameDir / TranslationFolder)) {
    const fs::path name(rel);
    if (name.has_parent_path() || name.extension() != ".po" || !IsLanguageTag(name.stem().string())) continue;
    out.push_back(std::string(TranslationFolder) + "/" + rel);
  }
  return out;
}

// Copies only these three folders and the translations, then adds system fonts where the game's
// own do not suffice. Stops at the first failed copy and leaves what was copied so far.
bool CopyGameWithFonts(const fs::path& gameDir, const fs::path& to, std::string* error) {
  for (const char* folder : {"scene", "resources", "data"}) {
    for (const std::string& rel : FilesBelow(gameDir / folder)) {
      if (!CopyFileTo(gameDir / folder / rel, to / folder / rel, error)) return false;
    }
  }
  for (const std::string& rel : TranslationFiles(gameDir)) {
    if (!CopyFileTo(gameDir / rel, to / rel, error)) return false;
  }
  std::u32string cjk;
  for (char32_t c : GameCharacters(gameDir)) {
    if (IsCjk(c)) cjk += c;
  }
  const std::vector<std::string> own = tv::FindGameFontFiles(gameDir / "resources");
  std::size_t covered = 0;
  // The best single font counts, not all together: two fonts covering 60 and 50 of 100 characters
  // give 60, and a system font is added.
  for (const std::string& file : own) covered = std::max(covered, FontCoverage(file, 0, cjk));
  std::vector<fs::path> fonts;
  if (!cjk.empty() && covered < cjk.size()) {
    unsigned index = 0;
    fs::path font = SystemFont(true, &index);
    // An error only here, where CJK characters would stay undrawn; a missing Latin font below is
    // accepted.
    if (font.empty()) {
      *error = "the game shows CJK text, ships no CJK font and fontconfig finds none";
      return false;
    }
    fonts.push_back(font);
  }
  if (own.empty()) {
    unsigned index = 0;
    if (fs::path latin = SystemFont(false, &index); !latin.empty()) fonts.push_back(latin);
  }
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    // The number keeps the CJK font ahead of the Latin one by name and prevents two fonts with the
    // same file name from overwriting each other.
    fs::path file = to / "resources" / tv::GameFontsFolder / ("zz-" + std::to_string(i + 1) + "-" + fonts[i].filename().string());
    if (!CopyFileTo(fonts[i], file, error)) return false;
  }
  return true;
}

// A given path goes first, then a non-empty environment variable, both returned without checking
// that they exist. Otherwise each folder above the program is searched: for /p/build/linux/tovalen
// and web-engine, the match is /p/build/web-engine, unless a nearer folder has one. An empty path
// means nothing was found.
fs::path FindPrebuilt(const std::string& given, const char* environmentVariable, const fs::path& candidate) {
  if (!given.empty()) return given;
  if (const char* env = environmentVariable ? std::getenv(environmentVariable) : nullptr; env && *env) return env;
  std::error_code ec;
  const fs::path exe = tv::platform::ExecutablePath();
  for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    if (fs::exists(dir / "build" / candidate, ec)) return dir / "build" / candidate;
    if (fs::exists(dir / candidate, ec)) return dir / candidate;
  }
  return {};
}

}  // namespace tovalen::app
