// The work the first frame that shows a part of the UI would do, done ahead: its
// pictures decoded, its labels' glyphs measured (the text metrics keep what they
// measured). The window loop builds the game on a thread of its own while the window
// opens, so what is done here then costs the first frame nothing.
//
//   tv::PrepareToShow(engine, *menuRoot);   // root and its active descendants
//
// Call it from whichever thread owns the engine at the time (nothing else touches it).
#pragma once

namespace tv {

class Element;
class Engine;

// root as it will show once activated (root's own active flag is not asked), with the
// descendants that are active themselves
void PrepareToShow(Engine& engine, const Element& root);

}  // namespace tv
