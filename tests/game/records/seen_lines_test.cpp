/*
 * Checks how lines already read are remembered across sessions. KeyOf turns a node id and a line's
 * content into a 64-bit key, Add enters it in the set and in a bucket string of the preference
 * store, and Load rebuilds the set from there. EncodeBucket and DecodeBucket are also tested
 * alone, as the text form has to survive damaged entries.
 */
#include "game/records/seen_lines.hpp"

#include <gtest/gtest.h>

#include "engine/prefs/pref_store.hpp"

namespace tovalen {
namespace {

VNLine Line(const std::string& speaker, const std::string& text) {
  VNLine l;
  l.speakerName = speaker;
  l.text = text;
  return l;
}

TEST(SeenLines, KeyFollowsNodeAndContentOnly) {
  const std::uint64_t base = SeenLines::KeyOf("a", Line("林", "你好"));
  VNLine staged = Line("林", "你好");
  staged.backgroundId = "咖啡馆";
  staged.position = "left";
  EXPECT_EQ(SeenLines::KeyOf("a", staged), base);  // stage changes are not the text
  EXPECT_NE(SeenLines::KeyOf("b", Line("林", "你好")), base);
  EXPECT_NE(SeenLines::KeyOf("a", Line("林", "你好。")), base);
  EXPECT_NE(SeenLines::KeyOf("a", Line("", "林你好")), base);
  // This and the case above join to the same characters as the base line. The boundary between
  // speaker and text must therefore be part of the key.
  EXPECT_NE(SeenLines::KeyOf("a", Line("林你", "好")), base);
  VNLine choice = Line("", "");
  choice.choices = {{"走", "b"}};
  VNLine otherTarget = choice;
  otherTarget.choices[0].targetNodeId = "c";
  EXPECT_NE(SeenLines::KeyOf("a", choice), SeenLines::KeyOf("a", otherTarget));
}

TEST(SeenLines, AddWritesOnlyItsBucketAndLoadReadsItBack) {
  auto prefs = tv::PrefStore::OpenInMemory();
  SeenLines seen;
  seen.Load(*prefs);
  const std::uint64_t key = SeenLines::KeyOf("a", Line("林", "你好"));
  EXPECT_FALSE(seen.Contains(key));
  EXPECT_TRUE(seen.Add(key, prefs.get()));
  // Add reports whether the key was new. The repeat must not lengthen the bucket, whose size below
  // is exactly one entry.
  EXPECT_FALSE(seen.Add(key, prefs.get()));
  EXPECT_TRUE(seen.Contains(key));
  ASSERT_EQ(prefs->keys().size(), 1u);
  EXPECT_EQ(prefs->keys()[0].rfind(SeenLines::KeyPrefix, 0), 0u);
  EXPECT_EQ(prefs->GetString(prefs->keys()[0]).size(), static_cast<std::size_t>(SeenLines::EntryHexDigits));

  SeenLines again;
  again.Load(*prefs);
  EXPECT_TRUE(again.Contains(key));
  EXPECT_FALSE(again.Contains(SeenLines::KeyOf("a", Line("林", "再见"))));
  EXPECT_EQ(again.size(), 1u);
}

TEST(SeenLines, BucketsDecodeSortedAndSkipUnreadableEntries) {
  // An entry is 12 hex digits, so 0x1 is padded with zeros. Without the fixed width a bucket could
  // not be split again.
  EXPECT_EQ(SeenLines::EncodeBucket({0x1, 0xabcdef012345}), "000000000001abcdef012345");
  EXPECT_EQ(SeenLines::DecodeBucket("abcdef012345000000000001"), (std::vector<std::uint64_t>{0x1, 0xabcdef012345}));
  // A foreign character spoils only its entry; a cut-off tail is dropped
  EXPECT_EQ(SeenLines::DecodeBucket("00000000000Z000000000002000000000002000"), (std::vector<std::uint64_t>{0x2}));
  // Text shorter than one entry yields nothing; the two characters below are just 6 bytes. In the
  // longer string above, the entry for 2 occurs twice and is returned once.
  EXPECT_TRUE(SeenLines::DecodeBucket("").empty());
  EXPECT_TRUE(SeenLines::DecodeBucket("你好").empty());
}

}  // namespace
}  // namespace tovalen
