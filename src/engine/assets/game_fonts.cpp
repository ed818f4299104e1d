/*
 * Lists the font files of one folder by filtering on the extension, then sorting the UTF-8 paths.
 */
#include "engine/assets/game_fonts.hpp"

#include <algorithm>

#include "engine/platform/file_read.hpp"

namespace tv {

namespace {

bool IsFontFile(const std::filesystem::path& file) {
  // Lower-cased before comparing, so "Main.TTF" passes too.
  std::string ext = PathUtf8(file.extension());
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

std::vector<std::string> FindGameFontFiles(const std::filesystem::path& resourcesRoot) {
  std::vector<std::string> files;
  for (const std::filesystem::path& file : FilesIn(resourcesRoot / GameFontsFolder)) {
    if (IsFontFile(file)) files.push_back(PathUtf8(file));
  }
  // Byte order puts capitals before small letters: "B.ttf" comes before "a.ttf".
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tv
