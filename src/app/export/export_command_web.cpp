/*
 * Answers `tovalen export` in the browser with a message and status 2.
 */
#include <cstdio>

#include "app/commands.hpp"

namespace tovalen::app {

int ExportCommand(const Args&) {
  std::fputs("tovalen export: not available in the browser\n", stderr);
  return 2;
}

}  // namespace tovalen::app
