// The main loop of platforms where the program owns its loop (desktops, Android): it runs
// here, sleeping between frames as the loop says, woken early by an event.
//
//   int RunMainLoop(std::unique_ptr<MainLoop> loop) { return RunSleepingLoop(*loop); }
#pragma once

#include "engine/platform/platform.hpp"

namespace tv::platform {

int RunSleepingLoop(MainLoop& loop);

}  // namespace tv::platform
