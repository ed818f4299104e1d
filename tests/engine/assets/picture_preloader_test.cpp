#include "engine/assets/picture_preloader.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/assets/texture.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;

class PicturePreloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tovalen_preloader_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::shared_ptr<Texture> Picture(const std::string& name, Uint8 r) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, 0, 0, 255));
    std::string file = (dir / (name + ".png")).string();
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    return Texture::Deferred(file, name, 8, 4);
  }
  // Collects until `count` pictures were handed over (the worker decodes meanwhile)
  int CollectUntil(PicturePreloader& p, int count) {
    int got = 0;
    for (int i = 0; i < 500 && got < count; ++i) {
      got += p.Collect();
      if (got < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
  }
  fs::path dir;
};

TEST_F(PicturePreloaderTest, DecodesAheadWhatNoRendererHoldsAndGivesBackWhatWasNotDrawn) {
  PicturePreloader preloader;
  auto a = Picture("a", 200), b = Picture("b", 100), held = Picture("held", 50), c = Picture("c", 10);
  held->rendererCopies = 1;  // a renderer has it: nothing to decode
  preloader.Request({a, b, held, nullptr, Texture::Solid(2, 2, Color::White())});
  EXPECT_EQ(CollectUntil(preloader, 2), 2);
  EXPECT_TRUE(a->decoded());
  EXPECT_TRUE(b->decoded());
  EXPECT_FALSE(held->decoded());
  EXPECT_NEAR(a->GetPixel(7, 3).r, 200 / 255.0f, 1e-3);
  // a is drawn; b never is. One request later both keep their pixels (they may still
  // be drawn), two later b's go back to its file
  a->rendererCopies = 1;
  a->DropPixels();
  preloader.Request({c});
  EXPECT_EQ(CollectUntil(preloader, 1), 1);
  EXPECT_TRUE(b->decoded());
  preloader.Request({});
  EXPECT_FALSE(b->decoded());
  EXPECT_TRUE(c->decoded());  // decoded for the last request
  preloader.Request({});
  EXPECT_FALSE(c->decoded());
  EXPECT_EQ(preloader.decodedAhead(), 3);
}

TEST_F(PicturePreloaderTest, APictureTheMainThreadDecodedFirstKeepsItsOwnPixels) {
  PicturePreloader preloader;
  auto a = Picture("a", 200);
  preloader.Request({a});
  ASSERT_NE(a->surface(), nullptr);  // drawn before the worker is done
  SDL_Surface* own = a->surface();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  preloader.Collect();
  EXPECT_EQ(a->surface(), own);
  // A broken file is left to the main thread's decode and its warning
  std::string bad = (dir / "bad.png").string();
  FILE* f = std::fopen(bad.c_str(), "wb");
  std::fputs("\x89PNG not really", f);
  std::fclose(f);
  auto broken = Texture::Deferred(bad, "bad", 8, 4);
  preloader.Request({broken});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(preloader.Collect(), 0);
  EXPECT_FALSE(broken->decoded());
}

}  // namespace
}  // namespace tv
