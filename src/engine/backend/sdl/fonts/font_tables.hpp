// What a font file holds, read from its table directory without opening it in FreeType:
// whether a face of a TrueType/OpenType file (or a face of a collection) has a table.
//
//   std::optional<bool> kern = tv::SfntHasTable("/usr/share/fonts/x.ttc", 0, "kern");
//   if (kern && !*kern) ...   // no pair kerning: SDL_ttf's kerning look-up always gives 0
//
// Null when the file cannot be read or is no sfnt (a bitmap or Type 1 font): the caller
// must then assume the table may be there. Reads a few hundred bytes at most.
#pragma once

#include <optional>
#include <string>

namespace tv {

std::optional<bool> SfntHasTable(const std::string& file, int faceIndex, const char (&tag)[5]);

}  // namespace tv
