// The characters of the game layer's own code (labels, notices and default texts written
// there), gathered from the sources when the program is built (tools/code_characters.py),
// so an export's cut fonts draw them too. UTF-8.
#pragma once

namespace tovalen::app {

const char* CodeCharacters();

}  // namespace tovalen::app
