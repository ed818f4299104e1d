#include <cstdio>

#include "app/commands.hpp"

namespace tovalen::app {

int PlayCommand(const Args&) {
  std::fputs("tovalen play: the window back end is not assembled into this build yet; use `tovalen run`\n", stderr);
  return 2;
}

}  // namespace tovalen::app
