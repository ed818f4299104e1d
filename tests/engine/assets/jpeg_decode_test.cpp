/*
 * Holds the direct JPEG decoder to SDL_image's result, byte for byte, on pictures encoded here
 * with libjpeg and on the demo's own files. The decoder is given a path and the expected size, and
 * returns a surface the caller frees, or null when it declines. The last test covers the declined
 * inputs.
 */
#include "engine/assets/jpeg_decode.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/assets/texture.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;

// What the direct decode must match: SDL_image's decode, converted to the textures' format
SDL_Surface* ThroughSdlImage(const std::string& file) {
  // The caller frees the result, which is null if loading or converting fails. Converting lets the
  // bytes be compared directly, whatever format SDL_image chose.
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, Texture::Format, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

// A null surface on either side counts as a difference. Rows are compared one by one because the
// pitch may include padding whose content means nothing; the width times 4 presumes four-byte
// pixels.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<unsigned char*>(a->pixels) + y * a->pitch,
                    static_cast<unsigned char*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

struct Encoding {
  const char* name;
  int w, h;
  J_COLOR_SPACE space;  // of the input samples
  int components;
  // The other colour components keep libjpeg's default of 1x1, so 2x2 here gives 4:2:0, 2x1 gives
  // 4:2:2 and 1x1 gives 4:4:4.
  int hSampling, vSampling;  // of the first component
  bool progressive;
};

// A JPEG of a picture with edges and gradients, so colour conversion and upsampling show
std::string Encode(const Encoding& e) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The error manager must be in place before the compressor is created. Its default handler exits
  // the process on a fatal error, so there is no failure to return.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates one and grows it as needed; it is ours to free at the
  // end.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(e.w);
  c.image_height = static_cast<JDIMENSION>(e.h);
  c.input_components = e.components;
  c.in_color_space = e.space;
  // Picks the defaults from the input colour space, so that must be set before, and the sampling
  // factors after, or they would be overwritten.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  c.comp_info[0].h_samp_factor = e.hSampling;
  c.comp_info[0].v_samp_factor = e.vSampling;
  if (e.progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(e.w * e.components));
  for (int y = 0; y < e.h; ++y) {
    for (int x = 0; x < e.w; ++x) {
      for (int k = 0; k < e.components; ++k) {
        // Each component gets its own slope, and every other 5 by 3 cell is XORed to make edges.
        // In row 0, component 0 is 12 at x = 4, but at x = 5 it is 15 ^ 0x5A = 85.
        row[static_cast<std::size_t>(x * e.components + k)] =
            static_cast<unsigned char>(((x * (k + 3) + y * (7 - k)) ^ ((x / 5 + y / 3) % 2 ? 0x5A : 0)) & 0xFF);
      }
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  // Pointer and size are final only once compression has finished, and the bytes are copied before
  // the buffer is freed.
  std::string bytes(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

class JpegDecode : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("tovalen_jpeg_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string file = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anyone decodes it. An existing file of that name is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
};

TEST_F(JpegDecode, SamePixelsAsSdlImageForEveryKindOfJpeg) {
  // 64x48 fills whole 16x16 blocks of 4:2:0, while 33x17 leaves one column and one row over from
  // the 16x8 blocks of 4:2:2, which tests the cropping at the edges.
  const Encoding cases[] = {
      {"colour 4:2:0", 64, 48, JCS_RGB, 3, 2, 2, false},
      {"colour 4:4:4", 40, 24, JCS_RGB, 3, 1, 1, false},
      {"colour 4:2:2, odd size", 33, 17, JCS_RGB, 3, 2, 1, false},
      {"colour progressive", 50, 30, JCS_RGB, 3, 2, 2, true},
      {"grey", 31, 19, JCS_GRAYSCALE, 1, 1, 1, false},
  };
  for (const Encoding& e : cases) {
    SCOPED_TRACE(e.name);
    std::string file = Write("case.jpg", Encode(e));
    SDL_Surface* direct = DecodeJpeg(file, e.w, e.h);
    SDL_Surface* expected = ThroughSdlImage(file);
    ASSERT_NE(direct, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_TRUE(SamePixels(direct, expected));
    SDL_FreeSurface(direct);
    SDL_FreeSurface(expected);
  }
}

// The demo's own pictures: what the game shows must not change by a pixel
TEST_F(JpegDecode, SamePixelsAsSdlImageForTheDemosPictures) {
  const char* source = std::getenv("TOVALEN_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(source) / "content" / "resources")) {
    if (entry.path().extension() != ".jpg") continue;
    SCOPED_TRACE(entry.path().string());
    SDL_Surface* expected = ThroughSdlImage(entry.path().string());
    ASSERT_NE(expected, nullptr);
    // The decoder wants the size in advance, so the reference decode supplies it.
    SDL_Surface* direct = DecodeJpeg(entry.path().string(), expected->w, expected->h);
    EXPECT_TRUE(SamePixels(direct, expected));
    SDL_FreeSurface(direct);
    SDL_FreeSurface(expected);
    ++checked;
  }
  // Without this, a walk that found no pictures would pass.
  EXPECT_GT(checked, 10);
}

// Anything else is left to SDL_image, which reports what is wrong with it
TEST_F(JpegDecode, DeclinesWhatItDoesNotDecodeExactly) {
  const Encoding colour{"colour", 32, 16, JCS_RGB, 3, 2, 2, false};
  std::string bytes = Encode(colour);
  std::string whole = Write("whole.jpg", bytes);
  EXPECT_EQ(DecodeJpeg(whole, 31, 16), nullptr) << "another size than the header's";
  EXPECT_EQ(DecodeJpeg((dir / "missing.jpg").string(), 32, 16), nullptr);
  // libjpeg only warns about data that ends early and fills in the rest, so going by its errors
  // alone would not refuse this file.
  EXPECT_EQ(DecodeJpeg(Write("cut.jpg", bytes.substr(0, bytes.size() / 2)), 32, 16), nullptr);
  std::string damaged = bytes;
  // Overwrites 40 bytes from the middle on; the length and both ends of the file stay as they
  // were.
  for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 40; ++i) damaged[i] = '\xFF';
  EXPECT_EQ(DecodeJpeg(Write("damaged.jpg", damaged), 32, 16), nullptr);
  EXPECT_EQ(DecodeJpeg(Write("cmyk.jpg", Encode({"cmyk", 32, 16, JCS_CMYK, 4, 1, 1, false})), 32, 16), nullptr);
  EXPECT_EQ(DecodeJpeg(Write("text.jpg", "\xFF\xD8 not really a JPEG \xFF\xD9"), 32, 16), nullptr);
  // The same file that was declined for a wrong width decodes with the right one, so the size
  // alone caused that refusal.
  SDL_Surface* ok = DecodeJpeg(whole, 32, 16);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->format->format, Texture::Format);
  SDL_FreeSurface(ok);
}

}  // namespace
}  // namespace tv
