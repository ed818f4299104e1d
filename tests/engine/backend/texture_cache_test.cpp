#include "engine/backend/sdl/render/texture_cache.hpp"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/assets/texture.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;

// A software renderer on a surface and 64 x 64 pictures of one colour each, as files
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tovalen_texture_cache_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    fs::remove_all(dir);
  }
  std::shared_ptr<Texture> Picture(const std::string& name, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    std::string file = (dir / (name + ".png")).string();
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    return Texture::Deferred(file, name, Side, Side);
  }
  // The colour the renderer draws from a copy, at the target's centre
  Uint32 Drawn(SDL_Texture* t) {
    SDL_RenderCopy(renderer, t, nullptr, nullptr);
    SDL_RenderFlush(renderer);
    return static_cast<const Uint32*>(target->pixels)[32 * 64 + 32] & 0xFFFFFF;
  }

  static constexpr int Side = 64;
  static constexpr std::size_t Bytes = Side * Side * 4;
  fs::path dir;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(TextureCacheTest, LeastRecentlyDrawnGoFirstAndNothingOfTheFrameGoes) {
  MemoryBudget budget(2 * Bytes + Bytes / 2);  // room for two
  TextureCache cache(renderer, budget);
  auto a = Picture("a", 255, 0, 0), b = Picture("b", 0, 255, 0), c = Picture("c", 0, 0, 255);
  std::uint64_t serial = 0;
  SDL_Texture* ta = cache.Get(a, 1, nullptr, &serial);
  ASSERT_NE(ta, nullptr);
  EXPECT_FALSE(a->decoded());  // the renderer holds its own copy
  EXPECT_EQ(Drawn(ta), 0xFF0000u);
  ASSERT_NE(cache.Get(b, 2), nullptr);
  EXPECT_EQ(cache.bytes(), 2 * Bytes);
  // A third picture evicts the least recently drawn, a
  ASSERT_NE(cache.Get(c, 3), nullptr);
  EXPECT_EQ(cache.bytes(), 2 * Bytes);
  EXPECT_EQ(cache.Get(b, 3), cache.Get(b, 3));
  int uploads = cache.uploads();
  // a comes back from its file, the same pixels under a new serial
  std::uint64_t again = 0;
  SDL_Texture* ta2 = cache.Get(a, 4, nullptr, &again);
  ASSERT_NE(ta2, nullptr);
  EXPECT_EQ(cache.uploads(), uploads + 1);
  EXPECT_NE(again, serial);
  EXPECT_EQ(Drawn(ta2), 0xFF0000u);
  // All three on screen in one frame: over the budget rather than evicting any of them
  SDL_Texture* tb = cache.Get(b, 5);
  SDL_Texture* tc = cache.Get(c, 5);
  ta2 = cache.Get(a, 5);
  ASSERT_TRUE(ta2 && tb && tc);
  EXPECT_EQ(cache.bytes(), 3 * Bytes);
  EXPECT_EQ(Drawn(ta2), 0xFF0000u);
  EXPECT_EQ(Drawn(tb), 0x00FF00u);
  EXPECT_EQ(Drawn(tc), 0x0000FFu);
  // The next picture makes room again
  auto d = Picture("d", 255, 255, 255);
  ASSERT_NE(cache.Get(d, 6), nullptr);
  EXPECT_LE(cache.bytes(), 2 * Bytes + Bytes / 2);
  // Copies of textures nobody holds go at the sweep
  a.reset();
  b.reset();
  c.reset();
  cache.Sweep(6);
  EXPECT_EQ(cache.bytes(), Bytes);
  EXPECT_EQ(budget.used(), Bytes);
}

TEST_F(TextureCacheTest, ScaledCopiesCountAgainstTheSameBudget) {
  MemoryBudget budget(2 * Bytes);
  TextureCache cache(renderer, budget);
  auto a = Picture("a", 255, 0, 0), b = Picture("b", 0, 255, 0);
  bool opaque = false;
  SDL_Texture* half = cache.GetScaled(a, {0, 0, Side, Side}, Side / 2, Side / 2, 1, &opaque);
  ASSERT_NE(half, nullptr);
  EXPECT_TRUE(opaque);
  EXPECT_FALSE(a->decoded());
  EXPECT_EQ(cache.bytes(), Bytes / 4);
  ASSERT_NE(cache.Get(b, 2), nullptr);
  SDL_Texture* wide = cache.GetScaled(b, {0, 0, Side, Side}, Side, Side / 2, 3, &opaque);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(cache.bytes(), Bytes / 4 + Bytes + Bytes / 2);
  // Each copy keeps its own pixels (the scaled pixels pass through one reused buffer)
  EXPECT_EQ(Drawn(half), 0xFF0000u);
  EXPECT_EQ(Drawn(wide), 0x00FF00u);
  // A whole copy of a needs room: a's scaled copy and b's whole one, drawn longest ago, go
  ASSERT_NE(cache.Get(a, 4), nullptr);
  EXPECT_EQ(cache.bytes(), Bytes / 2 + Bytes);
}

}  // namespace
}  // namespace tv
