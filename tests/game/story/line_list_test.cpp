/*
 * Checks that LineList gives back the same VNLine values that went in, however it keeps them
 * inside. Lines are stored through push_back, an initializer list or the script parser, then read
 * by index, by iterator and through StageOf, which is null for a line without stage changes.
 * Equality must depend on the line contents alone.
 */
#include "game/story/line_list.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/story/script_parser.hpp"

namespace tovalen {
namespace {

VNLine Line(std::string name, std::string id, std::string text) {
  VNLine l;
  l.speakerName = std::move(name);
  l.speakerId = std::move(id);
  l.text = std::move(text);
  return l;
}

// Lines that exercise every part of the storage: shared and distinct speakers, the
// narration speaker, stage changes on some lines only, choices, empty texts
std::vector<VNLine> MixedLines() {
  // The order matters: the test below relies on index 1 being a plain line and index 5 being the
  // one with choices.
  std::vector<VNLine> lines;
  lines.push_back(Line("", "", "晚上八点"));
  lines.push_back(Line("林", "林", "你好"));
  lines.push_back(Line("林", "林", ""));
  // Same name as the line before but a different id, so a speaker may be shared only when both
  // agree.
  VNLine staged = Line("林", "lin", "看这里");
  staged.position = "Left";
  staged.expression = "smile";
  staged.clearCharacters = true;
  staged.backgroundId = "cafe";
  staged.bgmId = "stop";
  lines.push_back(staged);
  lines.push_back(Line("旁白", "", "fallback-style narration"));
  VNLine choice = Line("", "", "请选择");
  choice.choices = {{"留下", "stay"}, {"离开", "leave"}};
  lines.push_back(choice);
  lines.push_back(Line("林", "林", "又是林"));
  // Only the sound is set, so a line without speaker and text must survive too.
  VNLine sfx;
  sfx.sfxId = "bell";
  lines.push_back(sfx);
  return lines;
}

TEST(LineList, ReadsBackEveryLineAsStored) {
  const std::vector<VNLine> lines = MixedLines();
  LineList list;
  for (const VNLine& l : lines) list.push_back(l);
  ASSERT_EQ(list.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(list[i], lines[i]) << i;
  std::vector<VNLine> iterated(list.begin(), list.end());
  EXPECT_EQ(iterated, lines);
  EXPECT_EQ(list.back(), lines.back());
  EXPECT_EQ(list.StageOf(1), nullptr);
  ASSERT_NE(list.StageOf(5), nullptr);
  EXPECT_EQ(list.StageOf(5)->choices.size(), 2u);
}

TEST(LineList, EqualityComparesLinesNotStorage) {
  // The parser shares speakers by their script text; push_back only with the line before
  NodeMap nodes;
  ParseScript("#NODE a\n林：一\n王[wang,Left]：二\n林：三\n@BG x\n：四", nodes);
  LineList built{Line("林", "林", "一"), Line("王", "wang", "二"), Line("林", "林", "三"), Line("", "", "四")};
  // Names, ids and texts all agree here. The lists differ only in the Left position and the
  // background, so equality has to look at stage changes as well.
  EXPECT_NE(nodes.Find("a")->lines, built);
  VNLine bg = Line("", "", "四");
  bg.backgroundId = "x";
  VNLine wang = Line("王", "wang", "二");
  wang.position = "Left";
  // The @BG command belongs to the line after it, so x is expected on the fourth line.
  built = LineList{Line("林", "林", "一"), wang, Line("林", "林", "三"), bg};
  EXPECT_EQ(nodes.Find("a")->lines, built);
}

}  // namespace
}  // namespace tovalen
