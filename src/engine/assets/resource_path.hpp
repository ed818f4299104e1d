// Confined resource paths: turns an id from outside data into a file inside a root, or
// nothing.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   if (auto file = tv::ResolveConfined(root, "Audio/rain", exts)) Open(*file);
//   tv::IsConfinedId("../etc/passwd");   // false
//
// An id is confined when it is a non-empty '/'-separated relative path whose segments are
// neither empty, ".", nor "..", with no backslash, NUL byte or leading drive letter, and
// none that Windows reads as something else: a device name (CON, NUL, COM1, ... with any
// extension), a colon (a file's stream), a trailing dot or space.
// ResolveConfined also refuses a file whose real path (symlinks followed) leaves the
// root. Neither throws.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace tv {

bool IsConfinedId(std::string_view id);

// The first of id + extension (in the order given; "" means the id itself) that is a
// regular file inside the root
std::optional<std::filesystem::path> ResolveConfined(const std::filesystem::path& root, std::string_view id,
                                                     std::span<const std::string_view> extensions);

// For error messages: the first of id + extension that exists under the root but that
// ResolveConfined refuses (a link leading out of the root, or no regular file)
std::optional<std::filesystem::path> FindRefused(const std::filesystem::path& root, std::string_view id,
                                                 std::span<const std::string_view> extensions);

}  // namespace tv
