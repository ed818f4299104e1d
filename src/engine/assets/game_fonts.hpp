// Font files a game folder ships with its resources: resources/Fonts/*.ttf|*.otf|*.ttc.
// They come before the operating system's families for every label, so a published
// game draws with its own font on a device that has no font configuration at all.
//
//   std::vector<std::string> files = tv::FindGameFontFiles(gameDir / "resources");
//   engine.fonts->SetGameFontFiles(files);   // FontLibrary puts them first in every chain
//
// Files are listed by name (byte order), so a game chooses its primary font by naming
// it first; other files and folders under Fonts/ are ignored.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tv {

inline constexpr const char* GameFontsFolder = "Fonts";

// Regular font files directly inside <resourcesRoot>/Fonts, sorted by file name
std::vector<std::string> FindGameFontFiles(const std::filesystem::path& resourcesRoot);

}  // namespace tv
