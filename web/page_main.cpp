// The page's program: it only plays (`play` and tovalen play's options), so the author
// tools stay out of the engine the page downloads
#include <string>

#include "app/commands.hpp"

int main(int argc, char** argv) {
  tovalen::app::Args args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "play") args.erase(args.begin());
  return tovalen::app::PlayCommand(args);
}
