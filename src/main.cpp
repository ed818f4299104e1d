/*
 * Sets up the platform layer, then returns the command runner's status.
 */
#include "app/commands.hpp"
#include "engine/platform/platform.hpp"

int main(int argc, char** argv) {
  tv::platform::StartProgram(&argc, &argv);
  return tovalen::app::Main(argc, argv);
}
