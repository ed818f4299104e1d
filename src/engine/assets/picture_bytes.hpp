// A small JPEG picture held in memory (a save slot's, from the preference store) made
// into a texture, with its size read from the header first so a damaged or crafted value
// cannot make the decoder allocate more than a small picture needs.
//
//   std::shared_ptr<tv::Texture> t = tv::DecodeSmallJpeg(bytes, "slot 3", 512);
//   if (!t) ...   // not a JPEG, larger than 512 a side, or undecodable
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tv {

class Texture;

// The width and height in a JPEG's frame header; false when there is none
bool JpegSize(std::string_view bytes, int* width, int* height);

std::shared_ptr<Texture> DecodeSmallJpeg(std::string_view bytes, std::string name, int maxSide);

}  // namespace tv
