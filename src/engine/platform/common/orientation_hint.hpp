// The value of SDL's orientation hint (SDL_HINT_ORIENTATIONS) for the screen orientation
// the game asks for. SDL on Android reads the hint when it creates the window, so the
// back end sets it before then; desktop windows have no orientation and never set it.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   SDL_SetHint(SDL_HINT_ORIENTATIONS, tv::OrientationHint(engine.screen.orientation));
#pragma once

#include "engine/platform/screen.hpp"

namespace tv {

// The allowed orientations as SDL names them, space-separated; empty for Unknown (no
// lock: SDL's own default)
const char* OrientationHint(Orientation orientation);

}  // namespace tv
