// Portrait registry and the three slots: which slot a position word picks, who never
// gets a portrait, and clearing.
#include <gtest/gtest.h>

#include "support/stage_fixture.hpp"

namespace tovalen {
namespace {

// Gives the tests two real portrait textures to compare against, and a registry whose rows cover a
// working picture, a missing one and the player.
class Portraits : public StageFixture {
 protected:
  // No texture is given for Portraits/ghost, so its registry row has a path that leads nowhere.
  void SetUp() override {
    hero = GiveTexture("Portraits/hero");
    mentor = GiveTexture("Portraits/mentor");
    GiveTexture("Portraits/player");
  }
  // The fixed rows go in first and more runs after them, so a test can append rows that compete
  // with the fixed ones or change any setting before the stage is used. Both lambdas capture by
  // reference and must have run by the time this returns.
  void AddPortraits(const std::function<void(TovalenRovuvuDE&)>& more = {}) {
    AddStage([&](TovalenRovuvuDE& s) {
      s.portraitEntries = {{"hero", "Portraits/hero", nullptr, ""},
                           {"mentor", "Portraits/mentor", nullptr, ""},
                           {"ghost", "Portraits/ghost", nullptr, ""},  // no picture in the resources
                           {"player", "Portraits/player", nullptr, ""},
                           {"【玩家名】", "Portraits/player", nullptr, ""}};
      if (more) more(s);
    });
  }
  // Which slot shows a picture: "left", "center", "right", or "" for none
  std::string FilledSlots() const {
    // Names are joined in the fixed order left, center, right without a separator, so "leftright"
    // means both outer slots are filled and the middle one is empty.
    std::string out;
    if (leftPortrait->sprite) out += "left";
    if (centerPortrait->sprite) out += "center";
    if (rightPortrait->sprite) out += "right";
    return out;
  }

  std::shared_ptr<tv::Texture> hero;
  std::shared_ptr<tv::Texture> mentor;
};

TEST_F(Portraits, PositionWordPicksTheSlot) {
  AddPortraits();
  const std::pair<const char*, const char*> cases[] = {
      {"", "center"},      {"Center", "center"},    {"middle", "center"},  {"left", "left"},
      {"LEFT", "left"},    {"upper-Left", "left"},  {"Right", "right"},    {"RIGHT", "right"},
      {"farright", "right"}, {"rightleft", "left"},  // both words: left wins
      {"左", "center"},
  };
  for (const auto& [position, slot] : cases) {
    // Showing a character leaves the other slots alone, so without this reset the slots filled by
    // earlier cases would add to the result.
    story->ClearCharacters();
    story->ShowCharacter("hero", position, "");
    EXPECT_EQ(FilledSlots(), slot) << position;
  }
}

TEST_F(Portraits, ShownSlotIsOpaqueAspectKeptAndActive) {
  AddPortraits();
  // Clearing first makes the slot inactive and transparent, so the checks below prove that showing
  // the character turns it back on.
  story->ClearCharacters();
  story->ShowCharacter("hero", "left", "smile");
  EXPECT_TRUE(leftPortrait->element()->activeSelf());
  EXPECT_EQ(leftPortrait->color, tv::Color::White());
  EXPECT_TRUE(leftPortrait->preserveAspect);
  EXPECT_EQ(ShownTexture(leftPortrait), hero);
  // Standing on the bottom edge: pivot at the bottom centre, 100 pixels per unit
  EXPECT_EQ(leftPortrait->sprite->pivot, (tv::Vec2{0.5f, 0.0f}));
  EXPECT_EQ(leftPortrait->sprite->pixelsPerUnit, 100);
}

TEST_F(Portraits, ExpressionRowShowsForItsExpressionOtherwiseTheCharactersPicture) {
  AddPortraits([](TovalenRovuvuDE& s) {
    // This row shares its id with the plain hero row and must not replace it: only the exact
    // expression "smile" picks it, while "sad", "" and "Smile" fall back to the plain row.
    s.portraitEntries.push_back({"hero", "Portraits/mentor", nullptr, "smile"});
    s.portraitEntries.push_back({"masked", "Portraits/mentor", nullptr, "sad"});  // expression rows only
  });
  struct Case {
    const char* id;
    const char* expression;
    std::shared_ptr<tv::Texture> shown;
  };
  const Case cases[] = {
      {"hero", "smile", mentor}, {"hero", "sad", hero},      {"hero", "", hero},
      {"hero", "Smile", hero},   {"masked", "sad", mentor},  {"masked", "smile", nullptr},
  };
  for (const Case& c : cases) {
    story->ClearCharacters();
    story->ShowCharacter(c.id, "left", c.expression);
    EXPECT_EQ(ShownTexture(leftPortrait), c.shown) << c.id << " " << c.expression;
  }
  // Only rows without an expression fill this cache. The character masked has just a "sad" row, so
  // it has no fallback, which is why "smile" above leaves the slot empty.
  EXPECT_FALSE(story->portraitCache.contains("masked"));
}

TEST_F(Portraits, PlayerNeverHasAPortraitWhateverTheToken) {
  AddPortraits([](TovalenRovuvuDE& s) {
    s.playerNameToken = "@me";
    s.portraitEntries.push_back({"@me", "Portraits/mentor", nullptr, ""});
  });
  // Filling the right slot first shows that the two ignored calls neither add a picture nor clear
  // one already there.
  story->ShowCharacter("mentor", "right", "");
  story->ShowCharacter("player", "left", "");
  story->ShowCharacter("【玩家名】", "", "");
  EXPECT_EQ(FilledSlots(), "right");
  // The exclusion is the fixed text, not the setting
  story->ShowCharacter("@me", "left", "");
  // The token was set to "@me", yet that id gets its portrait like any other character.
  EXPECT_EQ(FilledSlots(), "leftright");
}

TEST_F(Portraits, UnknownSpeakerLeavesEverySlotAsItWas) {
  AddPortraits();
  story->ShowCharacter("mentor", "", "");
  story->ShowCharacter("ghost", "", "");
  story->ShowCharacter("nobody", "left", "");
  story->ShowCharacter("Hero", "right", "");  // ids compare exactly
  // The mentor was shown with an empty position and so stands in the center. None of the three
  // failed lookups fills a slot or clears that one, whether the row has no picture, the id is
  // missing or its case differs.
  EXPECT_EQ(FilledSlots(), "center");
  EXPECT_EQ(ShownTexture(centerPortrait), mentor);
}

TEST_F(Portraits, CharacterStaysInEverySlotItWasShownIn) {
  AddPortraits();
  story->ShowCharacter("hero", "left", "smile");
  story->ShowCharacter("hero", "right", "angry");
  EXPECT_EQ(FilledSlots(), "leftright");
  // No row exists for "smile" or "angry", so both calls end at the same cached sprite object. The
  // comparison is by pointer, not by picture content.
  EXPECT_EQ(leftPortrait->sprite, rightPortrait->sprite);  // expressions change nothing

  story->ClearCharacters();
  for (tv::Image* slot : {leftPortrait, centerPortrait, rightPortrait}) {
    EXPECT_EQ(slot->sprite, nullptr);
    EXPECT_EQ(slot->color, (tv::Color{1, 1, 1, 0}));
    EXPECT_FALSE(slot->element()->activeSelf());
  }
}

TEST_F(Portraits, CacheHoldsCharacterIdsOnly) {
  auto given = tv::Sprite::Whole(tv::Texture::Solid(1, 1, tv::Color::Black()));
  AddPortraits([&](TovalenRovuvuDE& s) {
    s.portraitEntries.push_back({"", "Portraits/hero", nullptr, ""});
    s.portraitEntries.push_back({"mentor", "", given, ""});  // a later row replaces the earlier
  });
  // Seven rows leave four entries: ghost has no picture, the row with an empty id is not stored,
  // and the two mentor rows share one key.
  EXPECT_EQ(story->portraitCache.size(), 4u);  // hero, mentor, player, 【玩家名】
  EXPECT_EQ(story->portraitCache.count("Portraits/hero"), 0u);
  EXPECT_EQ(story->portraitCache.at("mentor"), given);
}

TEST_F(Portraits, AutoLoadOffOrMissingSlotDoesNothing) {
  // The rename comes before the stage is added, so that clearing the field below really leaves the
  // story without a center slot.
  centerPortrait->element()->SetName("NotASlot");  // not found by name either
  AddPortraits([](TovalenRovuvuDE& s) {
    s.autoLoadPortraitsFromResources = false;
    s.portraitEntries.push_back({"given", "", tv::Sprite::Whole(tv::Texture::Solid(1, 1, tv::Color::Black())), ""});
    s.centerPortrait = nullptr;
  });
  // The center call below only tests a missing slot if this holds, so the test stops here
  // otherwise.
  ASSERT_EQ(story->centerPortrait, nullptr);
  // With automatic loading off, a row that has only a path is not cached, while the row that
  // brings its own sprite still works.
  EXPECT_EQ(story->portraitCache.count("hero"), 0u);
  story->ShowCharacter("given", "", "");
  story->ShowCharacter("given", "left", "");
  EXPECT_EQ(FilledSlots(), "left");
  story->ClearCharacters();
  EXPECT_EQ(FilledSlots(), "");
}

}  // namespace
}  // namespace tovalen
