// The installed app's icons from the game's icon picture: square PNGs of the given side,
// the picture fitted inside ("any"), or on the theme colour within the middle 70% (the
// "maskable" safe zone a phone's mask never cuts). Without an icon picture the game gets
// a plain one in its theme colour.
#pragma once

#include <filesystem>
#include <string>

namespace tovalen::app {

bool MakeIconPng(const std::filesystem::path& picture, int side, bool maskable, const std::string& themeColor,
                 std::string* png, std::string* error);

}  // namespace tovalen::app
