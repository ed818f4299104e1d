// Base64 (RFC 4648, with padding) for binary data kept in text values, such as a save
// slot's picture in the preference store.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   std::string text = tv::text::Base64Encode(bytes);
//   std::optional<std::string> back = tv::text::Base64Decode(text);   // nullopt: not base64
//
// Decoding accepts only the standard alphabet with correct padding; anything else
// (white space included) is refused, so a damaged value reads as none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tv::text {

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace tv::text
