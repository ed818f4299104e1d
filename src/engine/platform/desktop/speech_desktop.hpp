// Speech on the desktop: espeak-ng (or espeak) run as a program of its own with the
// text as one argument (no shell), in its Mandarin voice. A new text stops the one
// being read; nothing waits for the reading to end.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   std::vector<std::string> argv = tv::platform::SpeechCommand("你好", "");   // plays it
//   tv::platform::SpeechCommand("你好", "/tmp/a.wav");                          // writes it
//
// No espeak program on PATH: Speak returns false.
#pragma once

#include <string>
#include <vector>

namespace tv::platform {

// The program on PATH that reads aloud, or empty
std::string SpeechProgram();
// Its arguments for a text; with wavFile the sound goes to that file instead
std::vector<std::string> SpeechCommand(const std::string& text, const std::string& wavFile);
// Starts the command; its process id, or -1
int StartSpeech(const std::vector<std::string>& argv);

}  // namespace tv::platform
