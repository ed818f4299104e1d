/*
 * Lists the font files lying directly in the game's font folder, without entering subfolders; a
 * missing folder gives an empty list.
 */
#include "engine/assets/game_fonts.hpp"

#include <algorithm>

namespace tv {

namespace {

bool IsFontFile(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
  // which it doesn't accept.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

std::vector<std::string> FindGameFontFiles(const std::filesystem::path& resourcesRoot) {
  std::vector<std::string> files;
  std::error_code ec;
  std::filesystem::directory_iterator it(resourcesRoot / GameFontsFolder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && IsFontFile(it->path())) files.push_back(it->path().string());
  }
  // Directory order is unspecified, so sorting keeps the result the same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tv
