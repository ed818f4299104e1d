// Places in a JSON text: the byte span of the value a JSON pointer names, and the
// string values of members with a given key and value. For pointing an editor at what
// a scene error or a registry row names; the text needs to be well-formed only up to
// the place looked for.
//
//   auto span = LocateJsonPointer(text, "/elements/1/components/0/settings/colour");
//   if (span) ...text.substr(span->first, span->second - span->first)...
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tovalen::app::lsp {

std::optional<std::pair<std::size_t, std::size_t>> LocateJsonPointer(std::string_view json, std::string_view pointer);

// Byte offsets of the opening quote of each string value of a member `"key": "value"`
std::vector<std::size_t> FindJsonMembers(std::string_view json, std::string_view key, std::string_view value);

}  // namespace tovalen::app::lsp
