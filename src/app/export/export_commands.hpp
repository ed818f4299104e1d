// The three exports `tovalen export` makes (export_command.cpp reads the arguments)
#pragma once

#include <filesystem>
#include <string>

namespace tovalen::app {

// The engine's browser build with the game: a page to put on any web server
int ExportWeb(const std::filesystem::path& gameDir, const std::filesystem::path& out, const std::string& engineDir);
// The program with the libraries a bare system lacks and the game: a folder and a .tar.gz
int ExportLinux(const std::filesystem::path& gameDir, const std::filesystem::path& out);
// The Windows program (programFile, else the one tools/setup --windows builds) with the
// game's name and icon, ICU's data and the game: a folder and a .zip
int ExportWindows(const std::filesystem::path& gameDir, const std::filesystem::path& out, const std::string& programFile);

// The exported program's name (without .exe): the scene's gameTitle, else the game
// folder's name, as a file name Windows keeps
std::string ExportedProgramName(const std::string& gameTitle, const std::filesystem::path& gameDir);

}  // namespace tovalen::app
