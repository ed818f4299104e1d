/*
 * Converts between a face and its path text: "a.ttc#2" parses to file "a.ttc", index 2, and ToPath
 * leaves index 0 unwritten. FoldFamily makes names comparable.
 */
#include "engine/platform/system_fonts.hpp"

#include <charconv>

namespace tv {

// Only ASCII letters change, so UTF-8 names pass through intact.
std::string FoldFamily(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ') continue;
    out.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return out;
}

FontFace FontFace::Parse(const std::string& path) {
  FontFace face{path, 0};
  std::size_t hash = path.rfind('#');
  if (hash != std::string::npos && hash + 1 < path.size()) {
    int index = 0;
    const char* first = path.data() + hash + 1;
    const char* last = path.data() + path.size();
    auto [ptr, ec] = std::from_chars(first, last, index);
    // Digits must fill the whole tail; "a#b.ttf" stays a plain file name with index 0.
    if (ec == std::errc() && ptr == last && index >= 0) face = {path.substr(0, hash), index};
  }
  return face;
}

std::string FontFace::ToPath() const { return index == 0 ? file : file + "#" + std::to_string(index); }

}  // namespace tv
