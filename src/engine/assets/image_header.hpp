// Reads the format and pixel size of a picture file from its header, without decoding it,
// and decodes a file only as the format its header names.
//
//   if (auto header = tv::ReadPictureHeader("Backgrounds/01.jpg")) ... header->width ...
//   SDL_Surface* pixels = tv::DecodePicture(file);  // null, with SDL_GetError, when refused
//
// The formats are the ones the resource loader accepts: PNG, JPEG, WebP and BMP,
// recognised by their contents, whatever the file is named. Anything else (a GIF named
// .png: SDL_image's GIF decoder goes on to a later image when one fails, so no header
// read can bound it), and a header cut short or malformed, reads as nothing, so no decoder
// is ever handed a file whose size was not known first. Files are read through SDL, so Android assets read as files do.
#pragma once

#include <filesystem>
#include <optional>

struct SDL_RWops;
struct SDL_Surface;

namespace tv {

enum class PictureFormat { Png, Jpeg, Bmp, Webp };

struct PictureHeader {
  PictureFormat format;
  int width;
  int height;
};

std::optional<PictureHeader> ReadPictureHeader(const std::filesystem::path& file);
// From a stream's current position (the stream is left anywhere)
std::optional<PictureHeader> ReadPictureHeader(SDL_RWops* rw);

// The size alone (false where ReadPictureHeader reads nothing)
bool ReadImageSize(const std::filesystem::path& file, int* width, int* height);

// Decodes the file with SDL_image's decoder for the format its header names. Null (and
// SDL_GetError says why) for a file ReadPictureHeader reads nothing of or a failed decode.
// The caller checks the size against its limits first
SDL_Surface* DecodePicture(const std::filesystem::path& file);
// From a stream whose picture starts at offset 0
SDL_Surface* DecodePicture(SDL_RWops* rw);

}  // namespace tv
