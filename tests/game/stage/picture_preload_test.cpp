// What the story asks the preloader to decode ahead: the pictures of the next lines, of
// their NEXT successor, and of the first line of every node a choice or a jump may lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/stage_fixture.hpp"

namespace tovalen {
namespace {

class PicturePreload : public StageFixture {
 protected:
  void Add(const std::string& script) {
    for (const char* id : {"咖啡馆", "车站", "河边", "家", "尾声", "远方"}) {
      pictures[id] = GiveTexture(std::string("Backgrounds/") + id);
    }
    pictures["hero"] = GiveTexture("Portraits/hero");
    AddStage(
        [&](TovalenRovuvuDE& s) {
          for (const auto& [id, texture] : pictures) {
            if (id != "hero") s.backgroundEntries.push_back({id, "Backgrounds/" + id, "", nullptr});
          }
          s.portraitEntries = {{"hero", "Portraits/hero", nullptr, ""}};
        },
        script);
  }
  // The ids of the pictures asked for at the node's line, in the order asked
  std::vector<std::string> AskedAt(const std::string& node, int line) {
    StartGame(node);
    story->currentLineIndex = line;
    std::vector<std::string> ids;
    for (const auto& texture : story->UpcomingPictures()) {
      for (const auto& [id, t] : pictures) {
        if (t == texture) ids.push_back(id);
      }
    }
    return ids;
  }
  std::map<std::string, std::shared_ptr<tv::Texture>> pictures;
};

TEST_F(PicturePreload, ChoiceTargetsJumpsAndTheNextNodeAreAskedForAfterTheNextLines) {
  Add("#NODE start | 开始 | NEXT home\n"
      "@BG 咖啡馆\n林[hero]：第一句\n第二句\n"
      "@CHOICE 去车站 -> station\n@CHOICE 去河边 -> river\n请选择。\n"
      "#NODE station\n@BG 车站\n到了车站。\n"
      "#NODE river\n@BG 河边\n到了河边。\n"
      "#NODE home | 家 | NEXT far\n@BG 家\n回家。\n@IF 灯火 >= 4 -> ending\n还在家。\n"
      "#NODE ending\n@BG 尾声\n结束。\n"
      "#NODE far\n@BG 远方\n很远。\n");
  // From the first line (its portrait is shown already): the choice line two ahead
  // leads to both targets, whose first lines change the background, and not on to the
  // NEXT successor
  EXPECT_EQ(AskedAt("start", 0), (std::vector<std::string>{"车站", "河边"}));
  EXPECT_EQ(AskedAt("start", 2), (std::vector<std::string>{"车站", "河边"}));
  // A conditional jump before the next line, and past the node's end its successor
  EXPECT_EQ(AskedAt("home", 0), (std::vector<std::string>{"远方", "尾声"}));
}

TEST_F(PicturePreload, NextLinesBackgroundAndPortraitComeFirst) {
  Add("#NODE start\n第一句\n@BG 咖啡馆\n林[hero]：你好\n@BG 车站\n第三句\n@BG 河边\n第四句\n");
  // Three lines ahead at most, the nearest first, each picture once
  EXPECT_EQ(AskedAt("start", 0), (std::vector<std::string>{"咖啡馆", "hero", "车站", "河边"}));
  EXPECT_EQ(AskedAt("start", 3), std::vector<std::string>{});
}

}  // namespace
}  // namespace tovalen
