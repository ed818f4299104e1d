// Fonts cut down to the characters a game shows, with HarfBuzz's subsetter (the
// distribution's libharfbuzz-subset, loaded when an export needs it), and the system
// fonts a game was tested with when it ships none of its own.
//
//   std::u32string chars = GameCharacters(gameDir);
//   if (!SubsetFont("/usr/share/fonts/x.ttc", 0, chars, &bytes, &error)) fail(error);
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tovalen::app {

// Every character of the game's text files and scene, of its translations (the texts of
// their entries still in use), of the game's own code (labels and notices written there),
// printable ASCII and the punctuation a player may type
std::u32string GameCharacters(const std::filesystem::path& gameDir);

// The face `index` of a font file cut to `chars` (layout features and names kept)
bool SubsetFont(const std::filesystem::path& file, unsigned index, const std::u32string& chars, std::string* out,
                std::string* error);
// How many of `chars` the face maps
std::size_t FontCoverage(const std::filesystem::path& file, unsigned index, const std::u32string& chars);

// The system font fontconfig picks for CJK text and for Latin text: those the game draws
// with when it ships no fonts (empty when fontconfig finds none)
std::filesystem::path SystemFont(bool cjk, unsigned* index);

// Characters from the CJK blocks
bool IsCjk(char32_t c);

}  // namespace tovalen::app
