// A folder packed as a .zip file, the archive Windows opens without other programs: its
// files deflated (or stored when that does not make them smaller), names in UTF-8 under
// the folder's own name, as `zip -r` writes them.
//
//   if (!ZipFolder(out, out.string() + ".zip", &error)) fail(error);
//
// Archives past the classic format's limits (4 GiB, 65535 files) are refused, not cut.
#pragma once

#include <filesystem>
#include <string>

namespace tovalen::app {

bool ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archive, std::string* error);

}  // namespace tovalen::app
