// The Windows program's icon from the game's icon picture (or the plain one in its theme
// colour): the sides Explorer and the taskbar ask for, the large one as PNG, the small
// ones as 32-bit bitmaps with their mask, as an .ico file holds them.
//
//   std::vector<IconPicture> icon;
//   if (!MakeWindowsIcon(game.iconFile, game.themeColor, &icon, &error)) fail(error);
//   SetPeIcon(resources, icon);
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/export/pe_image.hpp"

namespace tovalen::app {

inline constexpr int WindowsIconSides[] = {16, 24, 32, 48, 64, 256};

bool MakeWindowsIcon(const std::filesystem::path& picture, const std::string& themeColor,
                     std::vector<IconPicture>* out, std::string* error);

}  // namespace tovalen::app
