// Files that are still on their way. In the browser a game's pictures and sounds stream
// in after the first screen (web/stream.js): until a picture arrives its file holds only
// its header. The game asks which files it needs next and whether they are here; on the
// desktop every file is always here and these calls do nothing.
//
//   tv::WantFiles({background->texture->filePath()});   // fetched before the rest
//   if (!tv::FileArrived(path)) ...wait...
#pragma once

#include <string>
#include <vector>

namespace tv {

bool FileArrived(const std::string& path);
// The files needed next, most urgent first; replaces the previous list
void WantFiles(const std::vector<std::string>& paths);
// The file on its way for a resource path without extension ("/game/resources/Audio/rain"
// for ".../rain.ogg"); empty when none is (a sound has no header to stand in for it)
std::string ArrivingFile(const std::string& pathWithoutExtension);
// The page's small loading mark (shown once a wait passes 300 ms) on or off
void ShowWaitingForFiles(bool waiting);

}  // namespace tv
