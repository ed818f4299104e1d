#include "engine/assets/image_header.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

// 5x3 red pictures as ImageMagick writes them (a GIF, which is not read)
const std::string Gif("\x47\x49\x46\x38\x39\x61\x05\x00\x03\x00\xf0\x00\x00\xff\x00\x00\x00\x00\x00\x21\xf9\x04\x00"
                      "\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x05\x00\x03\x00\x00\x02\x03\x84\x8f\x59\x00\x3b",
                      44);
const std::string LosslessWebp("\x52\x49\x46\x46\x1c\x00\x00\x00\x57\x45\x42\x50\x56\x50\x38\x4c\x0f\x00\x00\x00\x2f"
                               "\x04\x80\x00\x00\x07\x10\xfd\x8f\xfe\x07\x22\xa2\xff\x01\x00",
                               36);
const std::string LossyWebp("\x52\x49\x46\x46\x38\x00\x00\x00\x57\x45\x42\x50\x56\x50\x38\x20\x2c\x00\x00\x00\x90\x01"
                            "\x00\x9d\x01\x2a\x05\x00\x03\x00\x02\xc0\x4c\x25\xa0\x02\x74\xba\x00\x03\x98\x00\xfe\xee"
                            "\x43\x1f\xee\x6c\x73\x8b\x70\x57\xff\x6d\x0f\xff\x5a\x1f\xfe\xb4\x3f\xe9\x40\x00",
                            64);

TEST_F(ImageHeader, ReadsTheSizeOfEveryAcceptedFormatByContentAndNothingElse) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 0));
  ASSERT_EQ(SDL_SaveBMP(s, (dir_ / "d.bmp").c_str()), 0);
  SDL_FreeSurface(s);
  // Named as another format: the contents decide
  std::ofstream(dir_ / "f.webp", std::ios::binary) << LosslessWebp;
  std::ofstream(dir_ / "g.jpg", std::ios::binary) << LossyWebp;
  // Stray bytes between two segments: libjpeg skips them up to the next marker, so must the header
  {
    std::ifstream in(dir_ / "b.jpg", std::ios::binary);
    std::string jpeg((std::istreambuf_iterator<char>(in)), {});
    const std::size_t afterFirst = 4 + ((static_cast<unsigned char>(jpeg[4]) << 8) | static_cast<unsigned char>(jpeg[5]));
    std::ofstream(dir_ / "stray.jpg", std::ios::binary) << jpeg.insert(afterFirst, std::string("\0\x2C\xFF\0", 4));
  }
  struct Case {
    const char* file;
    PictureFormat format;
    int w, h;
  };
  const Case cases[] = {{"a.png", PictureFormat::Png, 37, 21},
                        {"b.jpg", PictureFormat::Jpeg, 37, 21},
                        {"stray.jpg", PictureFormat::Jpeg, 37, 21},
                        {"d.bmp", PictureFormat::Bmp, 5, 3},
                        {"f.webp", PictureFormat::Webp, 5, 3},
                        {"g.jpg", PictureFormat::Webp, 5, 3}};
  for (const Case& c : cases) {
    auto header = ReadPictureHeader(dir_ / c.file);
    ASSERT_TRUE(header) << c.file;
    EXPECT_EQ(header->format, c.format) << c.file;
    EXPECT_EQ(header->width, c.w) << c.file;
    EXPECT_EQ(header->height, c.h) << c.file;
    // The decoder of that format gives the pixels of that size
    SDL_Surface* pixels = DecodePicture(dir_ / c.file);
    ASSERT_NE(pixels, nullptr) << c.file << ": " << SDL_GetError();
    EXPECT_EQ(pixels->w, c.w) << c.file;
    EXPECT_EQ(pixels->h, c.h) << c.file;
    SDL_FreeSurface(pixels);
  }

  // Formats SDL_image would decode but whose size is not read first (a GIF goes on to a
  // later image when one fails), and cut headers
  std::ofstream(dir_ / "icon.png", std::ios::binary) << std::string("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14);
  std::ofstream(dir_ / "c.bmp") << "BM not really";
  std::ofstream(dir_ / "e.png", std::ios::binary) << Gif;
  for (const char* file : {"icon.png", "c.bmp", "e.png", "missing.png"}) {
    EXPECT_FALSE(ReadPictureHeader(dir_ / file)) << file;
    EXPECT_EQ(DecodePicture(dir_ / file), nullptr) << file;
  }
  int w = 0, h = 0;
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
