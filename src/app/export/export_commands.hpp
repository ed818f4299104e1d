// The two exports `tovalen export` makes (export_command.cpp reads the arguments)
#pragma once

#include <filesystem>
#include <string>

namespace tovalen::app {

// The engine's browser build with the game: a page to put on any web server
int ExportWeb(const std::filesystem::path& gameDir, const std::filesystem::path& out, const std::string& engineDir);
// The program with the libraries a bare system lacks and the game: a folder and a .tar.gz
int ExportLinux(const std::filesystem::path& gameDir, const std::filesystem::path& out);

}  // namespace tovalen::app
