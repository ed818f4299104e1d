#include "app/play_script.hpp"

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
  EXPECT_EQ(s.commands[2].args, (std::vector<std::string>{"PlayerNameInput", "小 明"}));
  EXPECT_EQ(s.commands[3].args, (std::vector<std::string>{"/story/currentNode", "\"prologue\""}));
  EXPECT_EQ(s.commands[4].args, (std::vector<std::string>{"SaveSlotGrid/#6"}));
}

TEST(PlayScript, BadLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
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
  };
  for (const Case& c : cases) {
    PlayScript s;
    std::string error;
    EXPECT_FALSE(ParsePlayScript(c.text, "t.play", &s, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace tovalen::app
