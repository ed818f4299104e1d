// `tovalen export` where it is not built (the browser, Android): it runs on the desktop
#include <cstdio>

#include "app/commands.hpp"

namespace tovalen::app {

int ExportCommand(const Args&) {
  std::fputs("tovalen export: only the desktop build exports games\n", stderr);
  return 2;
}

}  // namespace tovalen::app
