/*
 * Runs scripts through the parser and compares the resulting nodes with expected values. Most
 * cases sit in a table: each script is parsed into a fresh map, and Dump writes that map as text
 * so that a whole result is compared at once. Separate tests cover replaced nodes, many speakers
 * in one node, the copy of a line's visual parts, and the ordered map's shared values. Dump
 * follows the map's order, so the table also fixes the order of nodes.
 */
#include "game/story/script_parser.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tovalen {
namespace {

// One node per "node ..." row, one line per indented row; defaults are left out
std::string Dump(const NodeMap& nodes) {
  std::string out;
  for (const auto& entry : nodes) {
    const VNNode& n = entry.value();
    // The map key and the node's own id are printed separately, so a node stored under a wrong key
    // shows up.
    out += "node [" + entry.key + "] id=" + n.nodeId + " title=" + n.title;
    if (!n.nextNodeId.empty()) out += " next=" + n.nextNodeId;
    out += "\n";
    for (const VNLine& l : n.lines) {
      out += " ";
      if (l.clearCharacters) out += " clear";
      if (!l.backgroundId.empty()) out += " bg=" + l.backgroundId;
      if (!l.bgmId.empty()) out += " bgm=" + l.bgmId;
      if (!l.ambId.empty()) out += " amb=" + l.ambId;
      if (!l.sfxId.empty()) out += " sfx=" + l.sfxId;
      if (!l.speakerName.empty()) out += " name=" + l.speakerName;
      if (!l.speakerId.empty()) out += " id=" + l.speakerId;
      // Position and expression have non-empty defaults, Center and normal, so they are printed
      // when they differ from those and not when they are non-empty.
      if (l.position != "Center") out += " pos=" + l.position;
      if (l.expression != "normal") out += " expr=" + l.expression;
      for (const VNChoice& c : l.choices) out += " choice=" + c.text + "->" + c.targetNodeId;
      // The text is written even when empty, so that each line leaves a row and its place can be
      // checked.
      out += " text=" + l.text + "\n";
    }
  }
  return out;
}

struct ParseCase {
  // Also serves as the test's name, so it may hold letters, digits and underscores alone and must
  // differ from the other names.
  const char* name;
  const char* script;
  const char* expected;
};

// Some results are easy to misread. @BGmorning needs no space and is tried as BGM first, so it
// sets music "orning", while @BG morning sets a background. A choice splits at its first arrow: 走
// -> a -> b has the target "a -> b". A bare @NEXT clears the successor, so NEXT b, then c, then
// nothing leaves none. A repeated header empties the node but keeps its place in the order. Stage
// commands wait for the next dialogue line, and a header before it discards them.
const ParseCase kCases[] = {
    {"EmptyScriptHasNoNode", "", ""},
    {"CommentsAndBlankLinesOnlyHaveNoNode", "// a\n\n   // b\n\t\n", ""},
    {"DialogueBeforeHeaderOpensPrologue", "你好",
     "node [prologue] id=prologue title=自动节点\n  text=你好\n"},
    {"CommandBeforeHeaderOpensPrologue", "@BG cafe",
     "node [prologue] id=prologue title=自动节点\n"},
    {"LaterPrologueHeaderReplacesAutomaticNode", "a\n#NODE prologue|序\nb",
     "node [prologue] id=prologue title=序\n  text=b\n"},
    {"LowerCaseHeader", "#node a\nx", "node [a] id=a title=a\n  text=x\n"},
    {"HeaderWithoutSpace", "#NODEa", "node [a] id=a title=a\n"},
    {"BareHeaderHasEmptyIdAndTitle", "#NODE", "node [] id= title=\n"},
    {"HeaderWithTitleAndNext", "#NODE a | b | next  c", "node [a] id=a title=b next=c\n"},
    {"HeaderNextKeepsWhatFollowsTheKeyword", "#NODE a | b | NEXT=c", "node [a] id=a title=b next==c\n"},
    {"HeaderLastNextWinsOtherFieldsIgnored", "#NODE a|b|x|NEXT c|NEXT d", "node [a] id=a title=b next=d\n"},
    {"HeaderEmptyTitleFieldStaysEmpty", "#NODE a|", "node [a] id=a title=\n"},
    {"DuplicateHeaderReplacesButKeepsPlace", "#NODE a\nx\n#NODE b\ny\n#NODE a|again\nz",
     "node [a] id=a title=again\n  text=z\nnode [b] id=b title=b\n  text=y\n"},
    {"HeadersWithoutLines", "#NODE a\n@BG x\n#NODE b", "node [a] id=a title=a\nnode [b] id=b title=b\n"},
    {"CommandsAttachToNextDialogueOnly", "#NODE a\n@CLEAR junk\n@BG cafe\n@BGM m\n@AMB r\n@SFX s\n林：一\n二",
     "node [a] id=a title=a\n  clear bg=cafe bgm=m amb=r sfx=s name=林 id=林 text=一\n  text=二\n"},
    {"CommandKeywordsInAnyCase", "#NODE a\n@bg  night\n@Bgm stop\nx",
     "node [a] id=a title=a\n  bg=night bgm=stop text=x\n"},
    {"BGmorningIsMusic", "#NODE a\n@BGmorning\nx\n@BG morning\ny",
     "node [a] id=a title=a\n  bgm=orning text=x\n  bg=morning text=y\n"},
    {"LaterCommandOfSameKindOverwrites", "#NODE a\n@BG one\n@BG two\nx", "node [a] id=a title=a\n  bg=two text=x\n"},
    {"UnknownCommandIgnored", "#NODE a\n@WAIT 3\nx", "node [a] id=a title=a\n  text=x\n"},
    {"NextCommandChangesNodeAtOnce", "#NODE a|t|NEXT b\nx\n@NEXT c\n@NEXT", "node [a] id=a title=t\n  text=x\n"},
    {"NextCommandSetsSuccessor", "#NODE a\n@next c\nx", "node [a] id=a title=a next=c\n  text=x\n"},
    {"ChoicesAccumulateInOrder", "#NODE a\n@CHOICE 走 -> a -> b\n@choice 留->c\n请选",
     "node [a] id=a title=a\n  choice=走->a -> b choice=留->c text=请选\n"},
    {"ChoiceWithoutArrowIgnored", "#NODE a\n@CHOICE 走\nx", "node [a] id=a title=a\n  text=x\n"},
    {"PendingDroppedByHeader", "#NODE a\n@CHOICE 走->b\n@BG x\n#NODE b\ny",
     "node [a] id=a title=a\nnode [b] id=b title=b\n  text=y\n"},
    {"FullWidthColonFirstSplits", "#NODE a\n林：你好：世界", "node [a] id=a title=a\n  name=林 id=林 text=你好：世界\n"},
    {"AsciiColon", "#NODE a\n林:你好", "node [a] id=a title=a\n  name=林 id=林 text=你好\n"},
    {"EarlierColonOfEitherKindWins", "#NODE a\n甲:乙：丙", "node [a] id=a title=a\n  name=甲 id=甲 text=乙：丙\n"},
    {"EmptySpeakerIsNarration", "#NODE a\n：你好", "node [a] id=a title=a\n  text=你好\n"},
    {"NarratorSpeakerIsNarration", "#NODE a\n旁白 ：你好", "node [a] id=a title=a\n  text=你好\n"},
    {"NoColonIsNarration", "#NODE a\n晚上八点 咖啡馆", "node [a] id=a title=a\n  text=晚上八点 咖啡馆\n"},
    {"ColonMakesASpeaker", "#NODE a\n时间：晚上", "node [a] id=a title=a\n  name=时间 id=时间 text=晚上\n"},
    {"BracketsGiveIdPositionExpression", "#NODE a\n林 [ lin , Left , smile , x ] tail：你好",
     "node [a] id=a title=a\n  name=林 id=lin pos=Left expr=smile text=你好\n"},
    {"BracketsWithIdOnly", "#NODE a\n林[lin]：你好", "node [a] id=a title=a\n  name=林 id=lin text=你好\n"},
    {"BracketsWithEmptyId", "#NODE a\n林[,Left]：你好", "node [a] id=a title=a\n  name=林 pos=Left text=你好\n"},
    {"FullWidthCommaIsNoSeparator", "#NODE a\n林[lin，Left]：你好",
     "node [a] id=a title=a\n  name=林 id=lin，Left text=你好\n"},
    {"ReversedBracketsAreNoPair", "#NODE a\n林]x[：你好", "node [a] id=a title=a\n  name=林]x[ id=林]x[ text=你好\n"},
    {"EmptyTextAfterColon", "#NODE a\n林：", "node [a] id=a title=a\n  name=林 id=林 text=\n"},
    {"CommentAfterTrimmingButNotInsideText", "#NODE a\n \t // x\na // b",
     "node [a] id=a title=a\n  text=a // b\n"},
    {"UnicodeWhiteSpaceTrimmed", "#NODE a\n\u3000\u00a0林：\u3000你好\u2003\t",
     "node [a] id=a title=a\n  name=林 id=林 text=你好\n"},
    {"CarriageReturnOnlyLineEnds", "#NODE a\rx\r\r@BG b\ry", "node [a] id=a title=a\n  text=x\n  bg=b text=y\n"},
    {"CrLfLineEnds", "#NODE a\r\nx\r\n\r\ny\r\n", "node [a] id=a title=a\n  text=x\n  text=y\n"},
    {"SpeakersReadPerScriptTextAndNode", "#NODE a\n林[lin,Left]：一\n林：二\n林[lin,Left]：三\n#NODE b\n林：四",
     "node [a] id=a title=a\n  name=林 id=lin pos=Left text=一\n  name=林 id=林 text=二\n"
     "  name=林 id=lin pos=Left text=三\nnode [b] id=b title=b\n  name=林 id=林 text=四\n"},
    {"HashWithoutNodeKeywordIsDialogue", "#NODE a\n#NOD x", "node [a] id=a title=a\n  text=#NOD x\n"},
};

// The empty fixture ties the table to one test body; a new case needs a new row and no new code.
class ParseScriptTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseScriptTable, ProducesExpectedNodes) {
  // A fresh map for each case, since a parse result should not depend on nodes from another
  // script.
  NodeMap nodes;
  ParseScript(GetParam().script, nodes);
  EXPECT_EQ(Dump(nodes), GetParam().expected);
}

// Names the tests after the table rows, so a failure shows the case and not just its index.
INSTANTIATE_TEST_SUITE_P(Cases, ParseScriptTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseScript, LinesOfReplacedNodeAreDroppedAndNewNodeIsStored) {
  NodeMap nodes;
  // Both the old node's x and y must go; merging would leave three lines, and keeping the old node
  // would leave two.
  ParseScript("#NODE a\nx\ny\n#NODE a\nz", nodes);
  ASSERT_EQ(nodes.size(), 1u);
  ASSERT_EQ(nodes.Find("a")->lines.size(), 1u);
  EXPECT_EQ(nodes.Find("a")->lines[0].text, "z");
}

TEST(ParseScript, EveryOneOfManySpeakersInANodeKeepsItsOwnFields) {
  // More speakers than the parser keeps in its short list, each speaking twice
  std::string script = "#NODE a\n";
  // The second round brings each speaker back after 39 others, so a lookup that lost or mixed up
  // entries beyond the short list would return wrong fields here.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 40; ++i) {
      script += 's';
      script += std::to_string(i);
      script += "[id";
      script += std::to_string(i);
      script += "]：t\n";
    }
  }
  NodeMap nodes;
  ParseScript(script, nodes);
  const LineList& lines = nodes.Find("a")->lines;
  // Two rounds of 40 speakers. The loop below indexes by this size, so a wrong count stops the
  // test first.
  ASSERT_EQ(lines.size(), 80u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string n = std::to_string(i % 40);
    EXPECT_EQ(lines[i].speakerName, 's' + n) << i;
    EXPECT_EQ(lines[i].speakerId, "id" + n) << i;
  }
}

TEST(CloneVisualsOnly, CopiesStageChangesAndChoicesOnly) {
  VNLine l;
  // Each field gets a value other than its default; a field left alone would look the same whether
  // copied or not.
  l.clearCharacters = true;
  l.backgroundId = "bg";
  l.bgmId = "m";
  l.ambId = "a";
  l.sfxId = "s";
  l.speakerName = "林";
  l.speakerId = "lin";
  l.position = "Left";
  l.expression = "smile";
  l.text = "t";
  l.choices = {{"走", "b"}};
  VNLine c = l.CloneVisualsOnly();
  // Speaker, position, expression and text stay at their defaults. Comparing whole lines makes the
  // test fail if the copy carries one of them along, or misses a visual part.
  VNLine expected;
  expected.clearCharacters = true;
  expected.backgroundId = "bg";
  expected.bgmId = "m";
  expected.ambId = "a";
  expected.sfxId = "s";
  expected.choices = {{"走", "b"}};
  EXPECT_EQ(c, expected);
  EXPECT_EQ(l.choices.size(), 1u);  // the original keeps its choices
}

TEST(OrderedMap, ShareKeepsValueAliveAfterClear) {
  OrderedMap<VNNode> map;
  map.Set("a", VNNode{"a", "", "", {}});
  // Share returns a handle that co-owns the value with the map, whereas Find gives a plain pointer
  // that is tied to the map's content.
  auto held = map.Share("a");
  map.Clear();
  // Stops before the dereference below if no value was handed out.
  ASSERT_TRUE(held);
  EXPECT_EQ(held->nodeId, "a");
  EXPECT_EQ(map.Find("a"), nullptr);
}

}  // namespace
}  // namespace tovalen
