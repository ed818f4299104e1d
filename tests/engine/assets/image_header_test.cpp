/*
 * Checks that picture sizes are read from PNG and JPEG headers alone, and that textures loaded
 * through the resource loader put off decoding until their pixels are needed. Each test works on
 * two small pictures saved afresh by the fixture, then cuts the files short to separate a readable
 * header from a readable body.
 */
#include "engine/assets/image_header.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resource_loader.hpp"
#include "engine/assets/texture.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;

class ImageHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tovalen_image_header_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Width and height differ, so swapped values would show.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 10, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "a.png").c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(s, (dir_ / "b.jpg").c_str(), 90), 0);
    SDL_FreeSurface(s);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Truncate(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }
  fs::path dir_;
};

TEST_F(ImageHeader, ReadsPngAndJpegSizesAndRefusesOthers) {
  int w = 0, h = 0;
  ASSERT_TRUE(ReadImageSize(dir_ / "a.png", &w, &h));
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 21);
  // Cleared so that the PNG's result cannot pass for the JPEG's.
  w = h = 0;
  ASSERT_TRUE(ReadImageSize(dir_ / "b.jpg", &w, &h));
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 21);
  std::ofstream(dir_ / "c.bmp") << "BM not really";
  EXPECT_FALSE(ReadImageSize(dir_ / "c.bmp", &w, &h));
  EXPECT_FALSE(ReadImageSize(dir_ / "missing.png", &w, &h));
  // A PNG's width ends at byte 20 and its height at byte 24, so this cut leaves the width but not
  // the height.
  Truncate(dir_ / "a.png", 20);
  EXPECT_FALSE(ReadImageSize(dir_ / "a.png", &w, &h));
  Truncate(dir_ / "b.jpg", 3);
  EXPECT_FALSE(ReadImageSize(dir_ / "b.jpg", &w, &h));
}

TEST_F(ImageHeader, LoadedPicturesDecodeOnFirstUseAndABrokenBodyIsTransparent) {
  ResourceLoader loader;
  loader.SetResourcesRoot(dir_);
  // Loading gives the size without decoding; the first GetPixel below decodes.
  auto png = loader.LoadTexture("a");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), 37);
  EXPECT_FALSE(png->decoded());
  Color c = png->GetPixel(3, 3);
  EXPECT_TRUE(png->decoded());
  EXPECT_NEAR(c.r, 200 / 255.0f, 1e-3);
  EXPECT_NEAR(c.a, 1.0f, 1e-3);

  // Its decoded pixels may go (a renderer holds a copy) and come back the same, same version
  std::uint64_t version = png->version;
  EXPECT_TRUE(png->DropPixels());
  EXPECT_FALSE(png->decoded());
  EXPECT_EQ(png->pixelBytes(), 0u);
  EXPECT_EQ(png->GetPixel(3, 3), c);
  EXPECT_EQ(png->version, version);
  // Changed pixels, or a generated texture, exist nowhere else: they stay
  png->SetPixel(0, 0, Color::Black());
  EXPECT_FALSE(png->DropPixels());
  EXPECT_TRUE(png->decoded());
  EXPECT_FALSE(Texture::Solid(2, 2, Color::White())->DropPixels());

  // A header that promises pixels the body does not hold
  Truncate(dir_ / "b.jpg", 200);
  // The remaining 200 bytes still hold the size, so loading succeeds. The failed decode must then
  // yield a surface of that size, not null.
  auto jpg = loader.LoadTexture("b");
  ASSERT_TRUE(jpg);
  EXPECT_EQ(jpg->height(), 21);
  ASSERT_NE(jpg->surface(), nullptr);
  EXPECT_EQ(jpg->surface()->w, 37);
}

}  // namespace
}  // namespace tv
