/*
 * Answers the lint, map and parse sub-commands with a message on standard error and exit status 2,
 * ignoring their arguments.
 */
#include <cstdio>

#include "app/commands.hpp"

namespace tovalen::app {

namespace {
int NotYet(const char* name) {
  std::fprintf(stderr, "tovalen %s: not in this build yet\n", name);
  return 2;
}
}  // namespace

int LintCommand(const Args&) { return NotYet("lint"); }
int MapCommand(const Args&) { return NotYet("map"); }
int ParseCommand(const Args&) { return NotYet("parse"); }

}  // namespace tovalen::app
