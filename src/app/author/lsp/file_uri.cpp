/*
 * Turns file URIs into local paths and back, one byte at a time, so a multi-byte UTF-8 character
 * is split into several escapes and rejoined without being decoded.
 */
#include "app/author/lsp/file_uri.hpp"

namespace tovalen::app::lsp {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<std::string> PathFromUri(std::string_view uri) {
  constexpr std::string_view Scheme = "file://";
  if (!uri.starts_with(Scheme)) return std::nullopt;
  uri.remove_prefix(Scheme.size());
  // "file:///path" or "file://localhost/path"
  if (uri.starts_with("localhost/")) uri.remove_prefix(9);
  // Removing 9 characters of "localhost/" left its slash; another host name does not begin with
  // one and is refused here.
  if (!uri.starts_with('/')) return std::nullopt;
  // Cut before decoding, so an escaped %3F or %23 remains part of the file name.
  if (std::size_t cut = uri.find_first_of("?#"); cut != std::string_view::npos) uri = uri.substr(0, cut);
  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] != '%') {
      path += uri[i];
      continue;
    }
    if (i + 2 >= uri.size() || HexValue(uri[i + 1]) < 0 || HexValue(uri[i + 2]) < 0) return std::nullopt;
    // %E6 gives 14 * 16 + 6 = 230, the byte 0xE6.
    char byte = static_cast<char>(HexValue(uri[i + 1]) * 16 + HexValue(uri[i + 2]));
    if (byte == '\0') return std::nullopt;
    path += byte;
    i += 2;
  }
  return path;
}

std::string UriFromPath(std::string_view absolutePath) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (char ch : absolutePath) {
    // Where char is signed, a byte above 127 would be negative and index outside Hex.
    auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      uri += ch;
    } else {
      uri += '%';
      uri += Hex[c >> 4];
      uri += Hex[c & 15];
    }
  }
  return uri;
}

}  // namespace tovalen::app::lsp
