// file:// URIs of the editor protocol and the local paths they name. Paths are
// percent-encoded byte by byte (UTF-8), so Chinese folder names survive both ways.
//
//   std::optional<std::string> path = PathFromUri("file:///home/a/%E6%95%85%E4%BA%8B.txt");
//   std::string uri = UriFromPath("/home/a/故事.txt");
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovalen::app::lsp {

// nullopt for any other scheme, a remote host or a bad escape
std::optional<std::string> PathFromUri(std::string_view uri);
std::string UriFromPath(std::string_view absolutePath);

}  // namespace tovalen::app::lsp
