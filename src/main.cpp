/*
 * Hands the process arguments to the app and returns its status.
 */
#include "app/commands.hpp"

int main(int argc, char** argv) { return tovalen::app::Main(argc, argv); }
