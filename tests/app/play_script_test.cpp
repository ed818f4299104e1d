/*
 * Parses play scripts from strings and checks the command list or the error that comes out. A line
 * that is neither blank nor a comment gives one command with its name, its arguments and its line
 * number counted from 1. A failed parse returns false and leaves a message that begins with the
 * script's name and the line. Accepted forms come first, then a table of refusals, then a value
 * nested far beyond the limit.
 */
#include "app/run/play_script.hpp"

#include <gtest/gtest.h>

namespace tovalen::app {
namespace {

TEST(PlayScript, ReadsCommandsCommentsAndRestOfLine) {
  PlayScript s;
  std::string error;
  ASSERT_TRUE(ParsePlayScript("# set-up\n  size 800 400\r\nstart\n\ntype PlayerNameInput  小 明 \n"
                              "expect /story/currentNode \"prologue\"\npress SaveSlotGrid/#6\n",
                              "t.play", &s, &error))
      << error;
  ASSERT_EQ(s.commands.size(), 5u);
  EXPECT_EQ(s.commands[0].name, "size");
  EXPECT_EQ(s.commands[0].line, 2);
  // Spaces around the last argument go, the one inside it stays. The outer parentheses stop the
  // macro from splitting the braces at their comma.
  EXPECT_EQ(s.commands[2].args, (std::vector<std::string>{"PlayerNameInput", "小 明"}));
  EXPECT_EQ(s.commands[3].args, (std::vector<std::string>{"/story/currentNode", "\"prologue\""}));
  EXPECT_EQ(s.commands[4].args, (std::vector<std::string>{"SaveSlotGrid/#6"}));
}

TEST(PlayScript, SubCommandsOptionalArgumentsAndEmptyTexts) {
  PlayScript s;
  std::string error;
  ASSERT_TRUE(ParsePlayScript("ads scripted\nsafearea 0 0 10 10\npref text k\nads init ok\nads show accept\n"
                              "touch began 1 2\ntouch ended 1 2 3\ndump\ndump /story\nsafearea 1 1 5 5\n",
                              "t.play", &s, &error))
      << error;
  ASSERT_EQ(s.commands.size(), 10u);
  using W = std::vector<std::string>;
  EXPECT_EQ(s.commands[0].args, W{"scripted"});
  // A text left out at the end is stored as an empty argument, here and for ads init; ads show
  // accept gets no such filler.
  EXPECT_EQ(s.commands[2].args, (W{"text", "k", ""}));
  EXPECT_EQ(s.commands[3].args, (W{"init", "ok", ""}));
  EXPECT_EQ(s.commands[4].args, (W{"show", "accept"}));
  // The optional last number is kept as a fourth argument; the touch line before it goes without.
  EXPECT_EQ(s.commands[6].args.size(), 4u);
  EXPECT_TRUE(s.commands[7].args.empty());
  EXPECT_EQ(s.commands[8].args, W{"/story"});
  for (const ScriptCommand& c : s.commands) EXPECT_NE(c.command, nullptr) << c.name;
}

TEST(PlayScript, BadLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Numbers must be plain decimals: wait refuses 0x10, which strtod would read as 16.
  const Case cases[] = {
      {"start\nfly away\n", "t.play:2: unknown command \"fly\""},
      {"frames x\n", "t.play:1: expected a whole number >= 0, found \"x\""},
      {"frames -1\n", "t.play:1: expected a whole number >= 0, found \"-1\""},
      {"mobile maybe\n", "t.play:1: expected on|off, found \"maybe\""},
      {"touch pressed 1 2\n", "t.play:1: expected began|moved|stationary|ended|cancelled, found \"pressed\""},
      {"expect /story {oops\n", "t.play:1: expected JSON, found \"{oops\""},
      {"expect story 1\n", "t.play:1: expected a JSON pointer starting with '/', found \"story\""},
      {"key hold Space\n", "t.play:1: expected down|up|press, found \"hold\""},
      {"ads mode-init later\n", "t.play:1: expected sync-ok|sync-fail|defer, found \"later\""},
      {"wait 0x10\n", "t.play:1: expected a number, found \"0x10\""},
      {"size 10\n", "t.play:1: expected 2 arguments, found 1"},
      {"click 1 2 3\n", "t.play:1: expected click X Y or click NAME"},
      {"pref int k 5 6\n", "t.play:1: expected pref int KEY N or pref text KEY TEXT"},
      {"pref int k five\n", "t.play:1: expected a whole number, found \"five\""},
      {"ads\n", "t.play:1: expected an ads sub-command"},
      {"ads fly\n", "t.play:1: unknown ads sub-command \"fly\""},
      // Set-up after the game started, by `start` or by a command that plays
      {"start\nsize 10 10\n", "t.play:2: \"size\" is a set-up command and must come before start"},
      {"frames 1\nads none\n", "t.play:2: \"ads\" is a set-up command and must come before start"},
      {"set bgmVolume {\"a\": 1, \"a\": 2}\n", "t.play:1: expected JSON within bounds: (top level): the key \"a\" is given twice"},
      {"wait-typed 0\n", "t.play:1: expected seconds > 0"},
      {"wait-typed 1 2\n", "t.play:1: expected wait-typed or wait-typed MAX_SECONDS"},
  };
  for (const Case& c : cases) {
    PlayScript s;
    std::string error;
    EXPECT_FALSE(ParsePlayScript(c.text, "t.play", &s, &error)) << c.text;
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(PlayScript, DeeplyNestedValueIsAnErrorNotACrash) {
  // 10^5 levels: a recursive reader or writer overflows its stack on this
  const std::string value = std::string(100000, '[') + std::string(100000, ']');
  PlayScript s;
  std::string error;
  // The brackets balance, so it is the depth that refuses the value and not the syntax.
  EXPECT_FALSE(ParsePlayScript("set bgmVolume " + value + "\n", "t.play", &s, &error));
  // Each /0 is a step into the first element of a list. The path can run long, so a failure prints
  // only 80 characters of it.
  EXPECT_EQ(error.rfind("t.play:1: expected JSON within bounds: /0/0/0/", 0), 0u) << error.substr(0, 80);
  EXPECT_NE(error.find(": nested deeper than 256 levels"), std::string::npos);
}

}  // namespace
}  // namespace tovalen::app
