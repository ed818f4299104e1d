// Background registry and resolution: the cache, the four resolution steps in their
// order, and what the background image shows.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/stage_fixture.hpp"

namespace tovalen {
namespace {

// Cache keys compare exactly, so these must be spelled just as the guess produces them, or a
// guessed path would not be found among the registered rows.
const char* const StockPaths[] = {
    "Backgrounds/01_cafe_interior",   "Backgrounds/02_city_street_dusk",  "Backgrounds/03_rainy_night_street",
    "Backgrounds/04_apartment_room",  "Backgrounds/05_legal_aid_office",  "Backgrounds/06_bakery_interior",
    "Backgrounds/07_old_bookstore",   "Backgrounds/08_backstage",         "Backgrounds/09_music_studio",
    "Backgrounds/10_train_station",   "Backgrounds/11_community_center",  "Backgrounds/12_office_meeting_room",
};

class Backgrounds : public StageFixture {
 protected:
  // Registers all twelve stock paths (with loadable pictures) after the given rows
  void AddWithStock(std::vector<BackgroundEntry> rows = {}, bool stock = true) {
    // Stock rows go behind the caller's rows and carry neither id nor keywords, so only their path
    // leads to them. Passing false leaves the registry to the caller's rows alone, which makes
    // every stock guess miss.
    if (stock) {
      for (const char* path : StockPaths) {
        stockTextures[path] = GiveTexture(path);
        rows.push_back({"", path, "", nullptr});
      }
    }
    AddStage([&](TovalenRovuvuDE& s) { s.backgroundEntries = rows; });
  }
  // Shows the id and returns the texture now on the image, or null when the image ended up without
  // a picture.
  std::shared_ptr<tv::Texture> Shown(const std::string& id) {
    story->ShowBackground(id);
    return ShownTexture(backgroundImage);
  }

  // Expected textures by path. Indexing with a path that is not in the map gives a null texture,
  // so expectations have to use the spelling of StockPaths.
  std::map<std::string, std::shared_ptr<tv::Texture>> stockTextures;
};

TEST_F(Backgrounds, DescriptiveIdsShowTheGuessedStockPicture) {
  AddWithStock();
  // The guess goes by words inside the id. 旧办公室 shows the bookstore although it also contains the
  // word for office, and 深夜 (late night) without rain or street falls back to the café, as does
  // "none", which matches nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"雨夜街口", "Backgrounds/03_rainy_night_street"}, {"江边步道", "Backgrounds/02_city_street_dusk"},
      {"深夜", "Backgrounds/01_cafe_interior"},          {"旧办公室", "Backgrounds/07_old_bookstore"},
      {"南桥路地铁站", "Backgrounds/10_train_station"},  {"琴房", "Backgrounds/09_music_studio"},
      {"none", "Backgrounds/01_cafe_interior"},
  };
  for (const auto& [id, path] : cases) {
    EXPECT_EQ(Shown(id), stockTextures[path]) << id;
  }
}

TEST_F(Backgrounds, ShownPictureIsOpaqueStretchedAndActivatesTheImage) {
  AddWithStock();
  // The image starts hidden, tinted and with its aspect kept, so each expectation below proves
  // that ShowBackground changed that property.
  backgroundImage->element()->SetActive(false);
  backgroundImage->preserveAspect = true;
  backgroundImage->color = {0.1f, 0.2f, 0.3f, 0.4f};
  story->ShowBackground("江边步道");
  EXPECT_TRUE(backgroundImage->element()->activeSelf());
  EXPECT_EQ(backgroundImage->color, tv::Color::White());
  EXPECT_FALSE(backgroundImage->preserveAspect);
  // A whole-texture picture with a centred pivot at 100 pixels per unit
  const tv::Sprite& pic = *backgroundImage->sprite;
  EXPECT_EQ(pic.rect, (tv::RectF{0, 0, 2, 2}));
  EXPECT_EQ(pic.pivot, (tv::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(pic.pixelsPerUnit, 100);
}

TEST_F(Backgrounds, ExactIdOrPathWinsOverTheGuess) {
  auto custom = GiveTexture("Custom/corner");
  // Without this row the id would be guessed as the rainy street, as the first test shows. The
  // row's id and its path are both direct keys, and a direct hit comes before any guess.
  AddWithStock({{"雨夜街口", "Custom/corner", "", nullptr}});
  EXPECT_EQ(Shown("雨夜街口"), custom);
  EXPECT_EQ(Shown("Custom/corner"), custom);
  // Keys compare exactly: a stock path named in another case is only guessed at
  EXPECT_EQ(Shown("backgrounds/03_rainy_night_street"), stockTextures["Backgrounds/01_cafe_interior"]);
}

TEST_F(Backgrounds, RegistryKeywordsServeOnlyWhenTheGuessedPathIsNotRegistered) {
  auto lighthouse = GiveTexture("Custom/lighthouse");
  BackgroundEntry row{"", "Custom/lighthouse", "灯塔|海岬", nullptr};

  AddWithStock({row});
  // The id contains the keyword 灯塔, yet the guess falls back to the café path, which is registered
  // here, so the keywords are never consulted.
  EXPECT_EQ(Shown("海边灯塔"), stockTextures["Backgrounds/01_cafe_interior"]);
}

TEST_F(Backgrounds, RegistryKeywordsServeWhenNothingStockIsRegistered) {
  GiveTexture("Custom/lighthouse");
  auto cliff = GiveTexture("Custom/cliff");
  AddWithStock({// No loadable picture: passed over, the scan goes on
                {"", "Custom/missing", "灯塔", nullptr},
                {"", "Custom/cliff", "海岬，灯塔", nullptr},
                {"", "Custom/lighthouse", "灯塔", nullptr}},
               /*stock=*/false);
  // All three rows match 灯塔. The first has no picture and is skipped, the second wins by row
  // order, and the third is not reached. The second row also shows that a full-width comma
  // separates keywords.
  EXPECT_EQ(Shown("海边灯塔"), cliff);
}

TEST_F(Backgrounds, RowWithPictureButNoPathIsNeverUsed) {
  auto pictureOnly = tv::Sprite::Whole(tv::Texture::Solid(2, 2, tv::Color::Black()));
  // The id, the keyword and the picture would all fit, but the empty path keeps the row out of the
  // cache and out of the keyword scan.
  AddWithStock({{"X", "", "X", pictureOnly}}, /*stock=*/false);
  EXPECT_TRUE(story->backgroundCache.empty());
  EXPECT_EQ(Shown("X"), nullptr);
}

TEST_F(Backgrounds, UnresolvedIdShowsItsColourWithoutChangingActivity) {
  AddWithStock({}, /*stock=*/false);
  // The old picture has to be removed, or the colour would merely tint it. Unlike a resolved
  // picture, the plain colour leaves a hidden image hidden.
  backgroundImage->sprite = tv::Sprite::Whole(tv::Texture::Solid(2, 2, tv::Color::Black()));
  backgroundImage->element()->SetActive(false);
  story->ShowBackground("abc");
  EXPECT_EQ(backgroundImage->sprite, nullptr);
  // The computed channels are compared with a tolerance for float rounding; alpha is a fixed value
  // and is compared exactly.
  EXPECT_NEAR(backgroundImage->color.r, 0.3456f, 1e-5);
  EXPECT_NEAR(backgroundImage->color.g, 0.35904f, 1e-5);
  EXPECT_NEAR(backgroundImage->color.b, 0.48f, 1e-5);
  EXPECT_EQ(backgroundImage->color.a, 0.92f);
  EXPECT_FALSE(backgroundImage->element()->activeSelf());
}

TEST_F(Backgrounds, CacheKeysArePathAndIdLaterRowsWin) {
  auto first = GiveTexture("Custom/a");
  auto second = GiveTexture("Custom/b");
  auto given = tv::Sprite::Whole(tv::Texture::Solid(1, 1, tv::Color::Black()));
  AddWithStock({{"same", "Custom/a", "", nullptr},
                {"same", "Custom/b", "", nullptr},
                {"", "Custom/given", "", given}},  // a picture given with the scene is used as it is
               /*stock=*/false);
  EXPECT_EQ(story->backgroundCache.at("Custom/a")->texture, first);
  EXPECT_EQ(story->backgroundCache.at("same")->texture, second);
  EXPECT_EQ(story->backgroundCache.at("Custom/given"), given);
  // Three rows give four keys: "Custom/a", "Custom/b", "Custom/given" and the shared id "same",
  // which the second row overwrote. An empty id adds no key.
  EXPECT_EQ(story->backgroundCache.size(), 4u);
  // The rows themselves are left unchanged
  EXPECT_EQ(story->backgroundEntries[0].sprite, nullptr);
}

TEST_F(Backgrounds, AutoLoadOffKeepsOnlyGivenPictures) {
  GiveTexture("Custom/a");
  auto given = tv::Sprite::Whole(tv::Texture::Solid(1, 1, tv::Color::Black()));
  AddStage([&](TovalenRovuvuDE& s) {
    s.autoLoadBackgroundsFromResources = false;
    // With loading off, row "a" has no picture of its own and gets no key although its texture
    // exists; row "g" brings its picture and is registered.
    s.backgroundEntries = {{"a", "Custom/a", "", nullptr}, {"g", "Custom/g", "", given}};
  });
  EXPECT_EQ(story->backgroundCache.count("a"), 0u);
  EXPECT_EQ(story->backgroundCache.at("g"), given);
}

TEST_F(Backgrounds, WithoutBackgroundImageNothingHappens) {
  backgroundImage->element()->SetName("NotTheBackground");  // not found by name either
  AddStage([](TovalenRovuvuDE& s) { s.backgroundImage = nullptr; });
  ASSERT_EQ(story->backgroundImage, nullptr);
  // Black serves as a marker: the call must return before touching any image, including this one
  // that the story no longer refers to.
  backgroundImage->color = tv::Color::Black();
  story->ShowBackground("abc");
  EXPECT_EQ(backgroundImage->color, tv::Color::Black());
  EXPECT_EQ(story->ResolveBackgroundSprite(""), nullptr);
}

}  // namespace
}  // namespace tovalen
