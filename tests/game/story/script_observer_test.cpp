/*
 * Checks the events the script parser sends to an observer. The listener turns each event into a
 * short text during the callback, because the node it points to need not outlive the call. One
 * test compares these texts with a hand-written list, and the other parses the same scripts with
 * and without a listener and expects equal nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/story/script_parser.hpp"

namespace tovalen {
namespace {

// Keeps what each event said, as text, while the pointers are valid
class Listener : public ScriptObserver {
 public:
  void OnLine(const ScriptLineEvent& e) override {
    // Indexed by the number of the line kind, so the order must match the enum.
    static const char* kinds[] = {"blank", "comment", "header", "command", "dialogue"};
    std::string s = std::to_string(e.number) + " " + kinds[static_cast<int>(e.kind)];
    if (e.kind == ScriptLineKind::Command) s += " k" + std::to_string(static_cast<int>(e.keyword));
    if (e.openedPrologue) s += " opened";
    if (e.droppedPending) s += " dropped";
    if (e.hasPending) s += " pending";
    // The line count is the one after the event's line was handled: the first dialogue reports
    // prologue/1, not 0.
    if (e.node) s += " @" + e.node->nodeId + "/" + std::to_string(e.node->lines.size());
    events.push_back(s);
  }
  void OnEnd(std::size_t lineCount, bool droppedPending) override {
    events.push_back("end " + std::to_string(lineCount) + (droppedPending ? " dropped" : ""));
  }
  std::vector<std::string> events;
};

TEST(ScriptObserver, ReportsEveryLineAsTheParserReadIt) {
  const char* script = "x\r\n// c\r\n\r#NODE a\n@BG m\n@SHAKE\n@CHOICE go\n林：你好\n@SFX s\n#node b\n@NEXT a\n@CLEAR";
  Listener listener;
  NodeMap nodes;
  ParseScript(script, nodes, &listener);
  std::vector<std::string> expected = {
      "1 dialogue opened @prologue/1",
      "2 comment @prologue/1",
      "3 blank @prologue/1",
      "4 header @a/0",
      "5 command k4 pending @a/0",  // @BG
      "6 command k8 pending @a/0",  // unknown: nothing changes
      "7 command k7 pending @a/0",  // @CHOICE without "->"
      "8 dialogue @a/1",
      "9 command k3 pending @a/1",  // @SFX
      "10 header dropped @b/0",
      "11 command k5 @b/0",         // @NEXT acts on the node at once
      "12 command k0 pending @b/0",
      "end 12 dropped",
  };
  EXPECT_EQ(listener.events, expected);
}

TEST(ScriptObserver, ParseIsTheSameWithAndWithoutIt) {
  const char* scripts[] = {
      "",
      "a\n#NODE prologue|序\nb",
      "#NODE a | b | NEXT=c\n@BGmorning\n@CHOICE 走 -> a -> b\n@CHOICE x\n林[lin,Left]：你好\n林]x[：y\n#NODE a\nz",
      "\xEF\xBC\x9A\xE4\xBD\xA0\r\r\n\n@CLEAR\n@NEXT\n",
  };
  for (const char* s : scripts) {
    NodeMap plain, observed;
    ParseScript(s, plain);
    Listener listener;
    ParseScript(s, observed, &listener);
    // Must stop the test on a difference, because the loop below advances both maps together and
    // would run past the end of a shorter one.
    ASSERT_EQ(plain.size(), observed.size()) << s;
    auto it = observed.begin();
    for (const auto& entry : plain) {
      EXPECT_EQ(entry.key, it->key);
      EXPECT_EQ(entry.value(), it->value()) << s;
      ++it;
    }
  }
}

}  // namespace
}  // namespace tovalen
