// Reads the pixel size of a PNG or JPEG file from its header, without decoding it.
//
//   int w, h;
//   if (tv::ReadImageSize("Backgrounds/01.jpg", &w, &h)) ...
//
// False for other formats and for files whose header is cut or malformed; callers then
// decode the file at once.
#pragma once

#include <filesystem>

namespace tv {

bool ReadImageSize(const std::filesystem::path& file, int* width, int* height);

}  // namespace tv
