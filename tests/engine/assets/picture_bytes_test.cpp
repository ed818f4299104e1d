#include "engine/assets/picture_bytes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

std::string Segment(unsigned char marker, std::string body) {
  std::string s{'\xFF', static_cast<char>(marker)};
  const std::size_t length = body.size() + 2;
  s += static_cast<char>(length >> 8);
  s += static_cast<char>(length & 0xFF);
  return s + body;
}

// A frame header: precision 8, height, width, one component
std::string Frame(unsigned char marker, int w, int h) {
  return Segment(marker, std::string{'\x08', static_cast<char>(h >> 8), static_cast<char>(h & 0xFF),
                                     static_cast<char>(w >> 8), static_cast<char>(w & 0xFF), '\x01', '\x01', '\x11', '\x00'});
}

TEST(PictureBytes, ReadsTheFrameSizeAndRefusesWhatHasNone) {
  const std::string soi = "\xFF\xD8";
  int w = 0, h = 0;
  // Past an application segment and a table, a baseline and a progressive frame
  EXPECT_TRUE(JpegSize(soi + Segment(0xE0, "JFIF") + Segment(0xC4, "table") + Frame(0xC0, 256, 144), &w, &h));
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 144);
  EXPECT_TRUE(JpegSize(soi + Frame(0xC2, 9000, 7000), &w, &h));
  EXPECT_EQ(w, 9000);
  for (const std::string& bad : {std::string("not a jpeg"), soi, soi + Segment(0xDA, "scan") + Frame(0xC0, 1, 1),
                                 soi + Frame(0xC0, 256, 144).substr(0, 6)}) {
    EXPECT_FALSE(JpegSize(bad, &w, &h)) << bad.size();
  }
  // Larger than asked: not decoded at all
  EXPECT_EQ(DecodeSmallJpeg(soi + Frame(0xC2, 9000, 7000), "big", 512), nullptr);
}

}  // namespace
}  // namespace tv
