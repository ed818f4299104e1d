// JPEG pictures decoded straight into the textures' pixel format (Texture::Format), with
// libjpeg's default decompression, which is what SDL_image uses: the same pixels as
// IMG_Load followed by a conversion, without the 24-bit copy and the conversion pass.
//
//   SDL_Surface* pixels = tv::DecodeJpeg(file, w, h);   // null: decode another way
//
// Only a whole colour (YCbCr) or grey JPEG of exactly w x h is decoded here; anything
// else gives null without a word, and the caller decodes the file with SDL_image, which
// reports what is wrong: not a JPEG, another size, another colour space (CMYK), a file
// cut short or damaged (libjpeg warned), a file that cannot be read (an Android asset).
// Safe on any thread.
#pragma once

#include <string>

struct SDL_Surface;

namespace tv {

SDL_Surface* DecodeJpeg(const std::string& file, int w, int h);

}  // namespace tv
