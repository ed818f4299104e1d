/*
 * Checks how a save record is turned into its stored JSON text and read back. Writing is strict:
 * members come in a fixed order without white space, and the optional ones appear only when the
 * record carries them. Reading is lenient: text that cannot be parsed gives a record with creation
 * values, and an unusable member is treated as missing without spoiling the rest. Stored text is
 * compared character by character, so a change in member order or escaping fails here even if the
 * record still reads back.
 */
#include "game/records/save_record.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/text/utf8.hpp"
#include "support/save_print.hpp"

namespace tovalen {
namespace {

TEST(SaveRecord, StoredFormIsCompactWithSixMembersInOrder) {
  struct Case {
    VNSave save;
    const char* stored;
  };
  const Case cases[] = {
      {{"chapter_01", 3, "zu", "cafe", "daily_loop", ""},
       R"({"nodeId":"chapter_01","lineIndex":3,"playerName":"zu","bgId":"cafe","bgmId":"daily_loop","ambId":""})"},
      {{}, R"({"nodeId":"","lineIndex":0,"playerName":"","bgId":"","bgmId":"","ambId":""})"},
      {{"序章", -2, "阿青", "雨夜/街道", "", "rain"},
       R"({"nodeId":"序章","lineIndex":-2,"playerName":"阿青","bgId":"雨夜/街道","bgmId":"","ambId":"rain"})"},
      {{"q\"b\\", 2147483647, "a\nb\tc", "\x01", "", ""},
       R"({"nodeId":"q\"b\\","lineIndex":2147483647,"playerName":"a\nb\tc","bgId":"\u0001","bgmId":"","ambId":""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(WriteSaveRecord(c.save), c.stored);
    EXPECT_EQ(ReadSaveRecord(c.stored), c.save);
  }
}

// Broken bytes are replaced when the record is written, so the loss happens once: \xff becomes the
// three bytes of U+FFFD. Control characters are valid text and come back unchanged.
TEST(SaveRecord, InvalidUtf8AndControlCharactersRoundTripAsValidJson) {
  // The explicit length keeps the zero byte and the b after it; a plain literal would end at the
  // zero.
  VNSave save{"node\xff", 1, std::string("a\0b", 3) + "\x1f", "\xe4\xbd", "\xc0\xaf", "ok\x7f"};
  std::string stored = WriteSaveRecord(save);
  EXPECT_TRUE(tv::text::IsValidUtf8(stored));
  EXPECT_EQ(stored.find('\n'), std::string::npos);
  EXPECT_TRUE(nlohmann::json::accept(stored)) << stored;

  VNSave back = ReadSaveRecord(stored);
  EXPECT_EQ(back.nodeId, "node\xEF\xBF\xBD");
  EXPECT_EQ(back.playerName, std::string("a\0b", 3) + "\x1f");
  // Compared with the repair function's own result, so this test does not fix how many replacement
  // characters a broken sequence yields.
  EXPECT_EQ(back.bgId, tv::text::RepairUtf8("\xe4\xbd"));
  EXPECT_EQ(back.bgmId, tv::text::RepairUtf8("\xc0\xaf"));
  EXPECT_EQ(back.ambId, "ok\x7f");
  EXPECT_EQ(back.lineIndex, 1);
  // Written again, the repaired record is stable
  EXPECT_EQ(WriteSaveRecord(back), stored);
}

// The stored names are in byte order, not in the order given: 好感度 is listed first here but written
// last.
TEST(SaveRecord, VariablesAreASeventhMemberOnlyWhenThereAreAny) {
  VNSave save{"a", 1, "zu", "", "", ""};
  save.variables = {{"好感度", std::int64_t{-3}}, {"flag", true}, {"name", std::string("林\"")}};
  const char* stored =
      R"({"nodeId":"a","lineIndex":1,"playerName":"zu","bgId":"","bgmId":"","ambId":"",)"
      R"("variables":{"flag":true,"name":"林\"","好感度":-3}})";
  EXPECT_EQ(WriteSaveRecord(save), stored);
  EXPECT_EQ(ReadSaveRecord(stored), save);

  // Members that are no variable or hold no usable value are skipped
  VNSave back = ReadSaveRecord(
      R"({"nodeId":"a","variables":{"ok":7,"9bad":1,"a b":2,"x":1.5,"y":null,"z":[1],"w":{},)"
      R"("big":18446744073709551615,"neg":-9223372036854775808}})");
  // 18446744073709551615 is beyond the signed 64-bit range and is skipped, while the smallest
  // signed value just fits. It is written as a subtraction because its digits without the minus
  // sign do not fit the type.
  StoryVariables expected{{"ok", std::int64_t{7}}, {"neg", std::int64_t{-9223372036854775807 - 1}}};
  EXPECT_EQ(back.variables, expected);
  EXPECT_TRUE(ReadSaveRecord(R"({"nodeId":"a","variables":[1]})").variables.empty());
}

// Both members follow the six fixed ones, the call stack before the ending title. The frames keep
// their order.
TEST(SaveRecord, OpenCallsAndTheEndingTitleAreMembersOnlyWhenSet) {
  VNSave save{"sub", 2, "zu", "", "", ""};
  save.callStack = {{"a", 1, 3}, {"b", 0, 1}};
  save.endingTitle = "雨后";
  const char* stored =
      R"({"nodeId":"sub","lineIndex":2,"playerName":"zu","bgId":"","bgmId":"","ambId":"",)"
      R"("callStack":[{"nodeId":"a","lineIndex":1,"commandIndex":3},{"nodeId":"b","lineIndex":0,"commandIndex":1}],)"
      R"("endingTitle":"雨后"})";
  EXPECT_EQ(WriteSaveRecord(save), stored);
  EXPECT_EQ(ReadSaveRecord(stored), save);
  // A record written before calls existed reads with none; frames that are no objects
  // are skipped and at most the game's depth is read
  EXPECT_TRUE(ReadSaveRecord(R"({"nodeId":"a","lineIndex":1})").callStack.empty());
  // Two entries are no objects and drop out. The third gives just a node id, so its line and
  // command indexes read as 0.
  EXPECT_EQ(ReadSaveRecord(R"({"nodeId":"a","callStack":[1,"x",{"nodeId":"c"}]})").callStack,
            (std::vector<StoryCallFrame>{{"c", 0, 0}}));
  // Builds 100 frames, more than are kept, and expects the count to stop exactly at the limit.
  std::string many = R"({"callStack":[)";
  for (int i = 0; i < 100; ++i) many += std::string(i ? "," : "") + R"({"nodeId":"n"})";
  EXPECT_EQ(ReadSaveRecord(many + "]}").callStack.size(), MaxStoredCallFrames);
}

// The list is optional, so a reader can tell a record that says nothing about portraits from one
// that says there are none.
TEST(SaveRecord, PortraitsAreAMemberOnlyWhenTheRecordCarriesThem) {
  VNSave save{"a", 1, "zu", "", "", ""};
  save.portraits = std::vector<SavedPortrait>{{"left", "zhixia", "smile"}, {"right", "yuan", ""}};
  const char* stored =
      R"({"nodeId":"a","lineIndex":1,"playerName":"zu","bgId":"","bgmId":"","ambId":"",)"
      R"("portraits":[{"slot":"left","characterId":"zhixia","expression":"smile"},)"
      R"({"slot":"right","characterId":"yuan","expression":""}]})";
  EXPECT_EQ(WriteSaveRecord(save), stored);
  EXPECT_EQ(ReadSaveRecord(stored), save);

  // An empty list says "none on screen"; a record without the member says nothing
  save.portraits.emplace();
  EXPECT_EQ(ReadSaveRecord(WriteSaveRecord(save)).portraits, std::vector<SavedPortrait>{});
  EXPECT_FALSE(ReadSaveRecord(R"({"nodeId":"a"})").portraits);
  EXPECT_FALSE(ReadSaveRecord(R"({"nodeId":"a","portraits":"left"})").portraits);
  // Rows without a slot or a character, or that are no object, are skipped
  VNSave rows = ReadSaveRecord(R"({"portraits":[{"slot":"left"},{"characterId":"x"},3,{"slot":"c","characterId":"y"}]})");
  // The one row left has both a slot and a character. An expression is not required and reads as
  // empty.
  EXPECT_EQ(rows.portraits, (std::vector<SavedPortrait>{{"c", "y", ""}}));
}

// Text cut off before its closing brace loses the whole record, even the node id that was
// complete. A wrong type costs just that member.
TEST(SaveRecord, UnreadableValuesReadAsCreationValues) {
  struct Case {
    const char* stored;
    VNSave expected;
  };
  // A line index must be a whole number within 32 bits. 2.5 is not rounded and 3000000000 is not
  // clipped: both read as 0. -1 is in range and is kept as it is.
  const Case cases[] = {
      {"", {}},
      {"not json", {}},
      {"[1,2]", {}},
      {"\"chapter\"", {}},
      {"null", {}},
      {R"({"nodeId":"a","lineIndex":2)", {}},  // cut off
      {"{}", {}},
      // Missing members keep their creation values, unknown ones are ignored
      {R"({"nodeId":"a","extra":[1],"ambId":"rain"})", {"a", 0, "", "", "", "rain"}},
      // Members of the wrong type are treated as missing
      {R"({"nodeId":5,"lineIndex":"3","playerName":null,"bgId":{},"bgmId":["x"],"ambId":true})", {}},
      {R"({"nodeId":"a","lineIndex":2.5})", {"a", 0, "", "", "", ""}},
      {R"({"nodeId":"a","lineIndex":3000000000})", {"a", 0, "", "", "", ""}},
      {R"({"nodeId":"a","lineIndex":-3000000000})", {"a", 0, "", "", "", ""}},
      {R"({"nodeId":"a","lineIndex":-1})", {"a", -1, "", "", "", ""}},
      // White space and member order do not matter when reading
      {R"( { "lineIndex" : 4 , "nodeId" : "b" } )", {"b", 4, "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ReadSaveRecord(c.stored), c.expected);
  }
}

}  // namespace
}  // namespace tovalen
