// The desktop's speech really reads: espeak-ng writes the Mandarin reading of a line to
// a WAV file (the machine image has it; without it the test says so and is skipped)
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/desktop/speech_desktop.hpp"

namespace tv::platform {
namespace {

TEST(DesktopSpeech, ReadsALineIntoSoundWithEspeak) {
  if (SpeechProgram().empty()) GTEST_SKIP() << "no espeak-ng or espeak on PATH";
  const std::filesystem::path wav = std::filesystem::temp_directory_path() / "tovalen_speech_test.wav";
  std::filesystem::remove(wav);
  std::vector<std::string> argv = SpeechCommand("-列车在傍晚六点四十分驶进望川站。", wav.string());
  int pid = StartSpeech(argv);
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(wav, std::ios::binary);
  char header[4] = {};
  in.read(header, 4);
  EXPECT_EQ(std::string(header, 4), "RIFF");
  // Seconds of 22 kHz speech, not an empty file: the text (leading dash and all) was read
  EXPECT_GT(std::filesystem::file_size(wav), 50000u);
  std::filesystem::remove(wav);
}

}  // namespace
}  // namespace tv::platform
