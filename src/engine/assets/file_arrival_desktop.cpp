/*
 * Constant answers: each path counts as arrived, no name is on its way, and requests are dropped.
 */
#include "engine/assets/file_arrival.hpp"

namespace tv {

bool FileArrived(const std::string&) { return true; }
std::string ArrivingFile(const std::string&) { return {}; }
void WantFiles(const std::vector<std::string>&) {}
void ShowWaitingForFiles(bool) {}

}  // namespace tv
