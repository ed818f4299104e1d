/*
 * Runs command lines through the play option reader and checks the request it fills, the text it
 * writes and the status it returns. An empty status means the game may start; a value is the exit
 * status to stop with, 0 after help and 2 after a refused argument. Both streams are temporary
 * files, read back and closed once the reader returns, so each call yields one self-contained
 * result.
 */
#include "app/play/play_options.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/backend/sdl/window/device_profiles.hpp"

namespace tovalen::app {
namespace {

// What ReadPlayOptions wrote to its two streams
struct Read {
  std::optional<int> status;
  std::string out, err;
};

std::string Drain(FILE* f) {
  std::string text;
  std::rewind(f);
  // An int holds each byte and EOF apart; a char could not tell byte 0xFF from the end.
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  // Closing deletes the temporary file, so a stream can be drained only once.
  std::fclose(f);
  return text;
}

Read ReadOptions(const Args& args, PlayRequest* request) {
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  Read read;
  read.status = ReadPlayOptions(args, request, out, err);
  read.out = Drain(out);
  read.err = Drain(err);
  return read;
}

TEST(PlayOptions, ValuesAndSwitchesLandWhereTheyBelong) {
  PlayRequest r;
  // Switches between valued options: a switch must not take the next argument as its value
  Read read = ReadOptions({"--game", "g", "--mute", "--scene", "s.json", "--watch", "--node", "n", "--line", "3",
                           "--size", "800x600", "--fullscreen", "--device", "phone-notch", "--preview", "--ads", "none",
                           "--frames", "5", "--screenshot", "a.png", "--quit-after", "1.5", "--prefs", "p.db",
                           "--report-first-frame", "--report-line-frames"},
                          &r);
  ASSERT_FALSE(read.status) << read.err;
  EXPECT_EQ(read.err, "");
  EXPECT_EQ(r.options.gameDir, "g");
  EXPECT_EQ(r.options.sceneFile, "s.json");
  EXPECT_EQ(r.options.prefsFile, "p.db");
  EXPECT_EQ(r.options.adsMode, "none");
  EXPECT_TRUE(r.options.preview);  // follows the window's --preview
  EXPECT_EQ(r.startNode, "n");
  EXPECT_EQ(r.startLine, 3);
  EXPECT_TRUE(r.watch && r.reportLineFrames);
  EXPECT_EQ(r.sdl.width, 800);
  EXPECT_EQ(r.sdl.height, 600);
  EXPECT_TRUE(r.sdl.fullscreen && r.sdl.mute && r.sdl.preview && r.sdl.reportFirstFrame);
  EXPECT_EQ(r.sdl.device, "phone-notch");
  EXPECT_EQ(r.sdl.quitAfterFrames, 5);
  EXPECT_EQ(r.sdl.screenshotPath, "a.png");
  EXPECT_DOUBLE_EQ(r.sdl.quitAfterSeconds, 1.5);
}

TEST(PlayOptions, DefaultsPlayTheWindowedGameWithItsStore) {
  PlayRequest r;
  // An empty status tests false: no arguments at all is a valid command line.
  ASSERT_FALSE(ReadOptions({}, &r).status);
  EXPECT_FALSE(r.options.inMemoryPrefs);
  EXPECT_TRUE(r.options.windowed);
  EXPECT_EQ(r.options.adsMode, "scene");
  EXPECT_EQ(r.options.gameDir, DefaultGameDir());
}

TEST(PlayOptions, RefusedArgumentsStopWithTheirError) {
  struct Case {
    Args args;
    const char* error;
  };
  const Case cases[] = {
      {{"--game"}, "tovalen play: --game needs a folder\n"},
      {{"--mute", "--line"}, "tovalen play: --line needs a number\n"},
      {{"--line", "0", "--node", "n"}, "tovalen play: --line expects a line number >= 1\n"},
      {{"--line", "2"}, "tovalen play: --line needs --node\n"},
      {{"--size", "10x10"}, "tovalen play: --size expects WxH, for example 1280x720\n"},
      {{"--ads", "maybe"}, "tovalen play: --ads expects scene, simulated or none\n"},
      {{"--frames", "0"}, "tovalen play: --frames expects a number >= 1\n"},
      {{"--quit-after", "-1"}, "tovalen play: --quit-after expects seconds > 0\n"},
      {{"--script", "/nonexistent/story.txt"}, "tovalen play: /nonexistent/story.txt: cannot open"},
  };
  for (const Case& c : cases) {
    PlayRequest r;
    Read read = ReadOptions(c.args, &r);
    EXPECT_EQ(read.status, 2) << c.args[0];
    // rfind from position 0 matches only at the start, which lets more text follow the expected
    // error.
    EXPECT_EQ(read.err.rfind(c.error, 0), 0u) << read.err;
    EXPECT_EQ(read.out, "");
  }
  PlayRequest r;
  // The expected text is built from the profile list, so it follows when a device is added.
  Read device = ReadOptions({"--device", "pager"}, &r);
  EXPECT_EQ(device.err, "tovalen play: unknown device \"pager\" (known: " + tv::DeviceProfileNames() + ")\n");
  // An unknown option is followed by the usage
  Read unknown = ReadOptions({"--mute", "--loud"}, &r);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "tovalen play: unknown option \"--loud\"\n" + PlayUsage());
}

TEST(PlayOptions, HelpPrintsOneAlignedLinePerOption) {
  PlayRequest r;
  // --help wins over the unknown option after it: status 0 and nothing on the error stream.
  Read read = ReadOptions({"--mute", "--help", "--loud"}, &r);
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.err, "");
  ASSERT_EQ(read.out, PlayUsage());
  EXPECT_EQ(read.out.rfind("usage: tovalen [play] [options]\n", 0), 0u);
  for (const PlayOption& option : PlayOptions()) {
    std::string left = std::string("  ") + option.name + (option.valueName ? std::string(" ") + option.valueName : "");
    // The newline ties the match to the start of a line, and the trailing space keeps a name from
    // matching a longer one that begins with it.
    std::size_t at = read.out.find("\n" + left + " ");
    ASSERT_NE(at, std::string::npos) << option.name;
    // The search starts at the option's own line, which skips the same words further up. As at is
    // the newline, the line begins at at + 1: a left part of 10 characters puts the help at offset
    // 21, one of 24 puts it at 26.
    std::size_t help = read.out.find(option.help, at);
    // Help texts start in one column unless the option is longer than it
    EXPECT_EQ(help, at + 1 + std::max<std::size_t>(21, left.size() + 2)) << option.name;
  }
  EXPECT_NE(read.out.find("safe area: " + tv::DeviceProfileNames() + "\n"), std::string::npos);
}

}  // namespace
}  // namespace tovalen::app
