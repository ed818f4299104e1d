#include "engine/assets/resource_path.hpp"
#include "engine/platform/file_read.hpp"

#include <string>
#include <system_error>

namespace tv {

namespace fs = std::filesystem;

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// True when `inner` is `outer` or below it, comparing whole components
bool IsWithin(const fs::path& outer, const fs::path& inner) {
  // Comparing components rather than characters keeps /data/res2 from passing as part of
  // /data/res.
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    // A trailing separator of the root shows up as an empty last component
    if (o->empty() && std::next(o) == outer.end()) break;
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A name Windows takes for a device whatever its extension (CON, NUL, COM1, ...), or one it
// cannot keep as given (a trailing dot or space is dropped, a colon names a stream)
bool IsWindowsReservedName(std::string_view segment) {
  if (segment.find(':') != std::string_view::npos) return true;
  if (segment.back() == '.' || segment.back() == ' ') return true;
  std::string stem;
  for (char c : segment.substr(0, segment.find('.'))) stem += Lower(c);
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (std::string_view device : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
    if (stem == device) return true;
  }
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '0' && stem[3] <= '9';
}

}  // namespace

bool IsConfinedId(std::string_view id) {
  if (id.empty() || id.front() == '/') return false;
  if (id.find('\0') != std::string_view::npos || id.find('\\') != std::string_view::npos) return false;
  if (id.size() >= 2 && IsAsciiLetter(id[0]) && id[1] == ':') return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = id.find('/', start);
    std::string_view segment = id.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    // The same game plays on every platform: a name Windows would take for another file is none
    if (IsWindowsReservedName(segment)) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::optional<fs::path> ResolveConfined(const fs::path& root, std::string_view id,
                                        std::span<const std::string_view> extensions) {
  if (root.empty() || !IsConfinedId(id)) return std::nullopt;
  std::error_code ec;
  fs::path realRoot = RealPath(root, ec);
  if (ec) return std::nullopt;
  for (std::string_view ext : extensions) {
    std::string name(id);
    name += ext;
    fs::path candidate = root / Utf8Path(name);
    if (!fs::is_regular_file(candidate, ec)) continue;
    fs::path real = RealPath(candidate, ec);
    if (ec || !IsWithin(realRoot, real)) continue;
    return real;
  }
  return std::nullopt;
}

std::optional<fs::path> FindRefused(const fs::path& root, std::string_view id,
                                    std::span<const std::string_view> extensions) {
  if (root.empty() || !IsConfinedId(id)) return std::nullopt;
  std::string_view one[1];
  for (std::string_view ext : extensions) {
    std::string name(id);
    name += ext;
    fs::path candidate = root / Utf8Path(name);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) continue;
    one[0] = ext;
    if (!ResolveConfined(root, id, one)) return candidate;
  }
  return std::nullopt;
}

}  // namespace tv
