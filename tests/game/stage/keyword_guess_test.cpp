// The pure matchers of the background registry: keyword guessing, keyword lists,
// containment and the fallback colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

using Story = TovalenRovuvuDE;

struct GuessCase {
  const char* id;
  const char* path;
};

TEST(KeywordGuess, MapsDescriptiveIdsOntoStockBackgrounds) {
  const GuessCase cases[] = {
      // Street with and without night; night alone decides nothing
      {"雨夜街口", "Backgrounds/03_rainy_night_street"},
      {"夜里的后巷", "Backgrounds/03_rainy_night_street"},
      {"江边步道", "Backgrounds/02_city_street_dusk"},
      {"深夜", "Backgrounds/01_cafe_interior"},
      // Group order: old office (5) before office (8), station (2) before street (10)
      {"旧办公室", "Backgrounds/07_old_bookstore"},
      {"南桥路地铁站", "Backgrounds/10_train_station"},
      {"面包车站", "Backgrounds/06_bakery_interior"},
      {"深夜的公司", "Backgrounds/12_office_meeting_room"},
      {"雨夜的卧室", "Backgrounds/04_apartment_room"},
      // One id per group
      {"小满烘焙", "Backgrounds/06_bakery_interior"},
      {"候车大厅", "Backgrounds/10_train_station"},
      {"琴房", "Backgrounds/09_music_studio"},
      {"小舞台后台", "Backgrounds/08_backstage"},
      {"资料室", "Backgrounds/07_old_bookstore"},
      {"法律援助中心", "Backgrounds/05_legal_aid_office"},
      {"社区活动室", "Backgrounds/11_community_center"},
      {"项目会议", "Backgrounds/12_office_meeting_room"},
      {"za住处", "Backgrounds/04_apartment_room"},
      {"回店路上", "Backgrounds/02_city_street_dusk"},
      {"栖汀吧台", "Backgrounds/01_cafe_interior"},
      // Nothing matches, case matters, empty id
      {"none", "Backgrounds/01_cafe_interior"},
      {"DIZ工作室", "Backgrounds/01_cafe_interior"},
      {"diz工作室", "Backgrounds/09_music_studio"},
      {"", "Backgrounds/01_cafe_interior"},
  };
  for (const GuessCase& c : cases) {
    EXPECT_EQ(Story::GuessBackgroundResourcePath(c.id), c.path) << c.id;
  }
}

struct MatchCase {
  const char* id;
  const char* keywords;
  bool match;
};

TEST(KeywordGuess, KeywordListSplitsAtSixSeparators) {
  const MatchCase cases[] = {
      {"雨夜街口", "晴|街口", true},
      {"雨夜街口", "晴，街口", true},
      {"雨夜街口", "晴,街口", true},
      {"雨夜街口", "晴;街口", true},
      {"雨夜街口", "晴；街口", true},
      {"雨夜街口", "晴 街口", true},
      {"雨夜街口", "晴|雪", false},
      // Empty pieces are dropped (an empty piece would match every id)
      {"abc", "||, ;", false},
      // A line break is no separator, and pieces are not trimmed
      {"雨", "雨\n夜", false},
      {"雨", "\u3000雨", false},
      {"街口", "\t街口", false},
      // Ordinal: case matters
      {"Rain street", "rain", false},
      {"Rain street", "Rain", true},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(Story::KeywordMatch(c.id, c.keywords), c.match) << c.id << " / " << c.keywords;
  }
}

TEST(KeywordGuess, ContainsAnySkipsEmptyKeys) {
  EXPECT_FALSE(Story::ContainsAny("abc", {"", "x"}));
  EXPECT_TRUE(Story::ContainsAny("abc", {"", "bc"}));
  EXPECT_FALSE(Story::ContainsAny("abc", {}));
  EXPECT_FALSE(Story::ContainsAny("", {"a"}));
}

struct ColorCase {
  const char* seed;
  tv::Color color;
};

TEST(BackgroundColor, HashesUtf16UnitsIntoAStableHue) {
  const ColorCase cases[] = {
      {"abc", {0.3456f, 0.35904f, 0.48f, 0.92f}},   // hash 96354, hue 234/360
      {"", {0.48f, 0.3456f, 0.3456f, 0.92f}},       // hue 0
      {"雨", {0.36352f, 0.48f, 0.3456f, 0.92f}},    // one code unit, 38632
      {"😀", {0.38816f, 0.3456f, 0.48f, 0.92f}},    // a surrogate pair: two units
      // Wraps to a negative hash (-204463434); the remainder's size gives hue 354
      {"Backgrounds/03_rainy_night_street", {0.48f, 0.3456f, 0.35904f, 0.92f}},
  };
  for (const ColorCase& c : cases) {
    tv::Color got = Story::ColorFromString(c.seed, 0.92f);
    EXPECT_NEAR(got.r, c.color.r, 1e-5) << c.seed;
    EXPECT_NEAR(got.g, c.color.g, 1e-5) << c.seed;
    EXPECT_NEAR(got.b, c.color.b, 1e-5) << c.seed;
    EXPECT_EQ(got.a, 0.92f) << c.seed;
  }
  EXPECT_EQ(Story::ColorFromString("abc", 0.3f).a, 0.3f);
}

}  // namespace
}  // namespace tovalen
