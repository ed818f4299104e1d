// What every `tovalen export` shares: the game checked as lint checks it (a game that
// cannot play is not exported), the output folder (new, empty, or an earlier export,
// which is emptied), content hashes and file copies.
//
//   ExportGame game;
//   if (!CheckGameForExport(gameDir, game, &error) || !PrepareExportFolder(out, "web", &error)) fail(error);
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/author/lint.hpp"

namespace tovalen::app {

namespace fs = std::filesystem;

// The file that marks a folder as an export (kind "web", "linux" or "windows")
inline constexpr const char* ExportMarkerFile = ".tovalen-export";

struct ExportGame {
  fs::path dir;
  std::unique_ptr<LintedGame> game;
  std::string title;       // the scene's gameTitle, else its name
  std::string gameTitle;   // the scene's gameTitle as given (may be empty)
  std::string gameId;      // the scene's gameId, else empty
  std::string icon;        // a picture id, empty when none
  std::string themeColor;  // "#rrggbb"; the default when the scene gives none
  fs::path iconFile;       // the picture the icon id names
};

// Loads the game as lint does; false, with lint's findings that stop it from playing in
// *error, when it cannot play: it does not load, has no script or nodes, a screen shows
// nothing, a picture the scene names or its icon does not exist; or a translation file is malformed
bool CheckGameForExport(const fs::path& gameDir, ExportGame& out, std::string* error);

// The pictures the scene's screens show (its "sprite" settings): ids with their JSON pointers
std::vector<std::pair<std::string, std::string>> ScenePictures(const fs::path& sceneFile);

// OUT as an empty folder: made when missing; an earlier export of the same kind is
// emptied; anything else (a file, a folder with other things) is refused
bool PrepareExportFolder(const fs::path& out, const std::string& kind, std::string* error);
// Writes the marker once the export is complete
bool MarkExportFolder(const fs::path& out, const std::string& kind, std::string* error);

// 16 hex digits of a 64-bit FNV-1a hash of the bytes (names change when the content does)
std::string ContentHash(std::string_view bytes);
bool ReadBytes(const fs::path& file, std::string* bytes);
bool WriteBytes(const fs::path& file, std::string_view bytes, std::string* error);

// Regular files below dir (hidden ones skipped), as '/'-separated paths relative to it, sorted
std::vector<std::string> FilesBelow(const fs::path& dir);
bool CopyFileTo(const fs::path& from, const fs::path& to, std::string* error);

// The game's translation files: translations/<tag>.po for each valid language tag (other
// files there are no translation the game reads), relative to the game folder, sorted
std::vector<std::string> TranslationFiles(const fs::path& gameDir);

// The game's scene/, resources/, data/ and translation files copied to `to`; when its own fonts have none of
// its CJK characters, the system's CJK font it was tested with goes into its fonts folder
// (and a Latin one for a game with no fonts)
bool CopyGameWithFonts(const fs::path& gameDir, const fs::path& to, std::string* error);

// A build an export copies: the path given, else the environment variable's, else the
// first `candidate` (a path relative to a folder) found in a folder above this program
// or in its build/ folder; empty when none
fs::path FindPrebuilt(const std::string& given, const char* environmentVariable, const fs::path& candidate);

}  // namespace tovalen::app
