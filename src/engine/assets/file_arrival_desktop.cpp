#include "engine/assets/file_arrival.hpp"

namespace tv {

bool FileArrived(const std::string&) { return true; }
void WantFiles(const std::vector<std::string>&) {}
void ShowWaitingForFiles(bool) {}

}  // namespace tv
