// Cheap length probes for audio files: reads headers only, decodes nothing.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   double s = tv::ProbeClipLength("/res/Audio/rain.ogg");   // 0 when unknown
//
// Knows RIFF WAVE (data size / byte rate) and Ogg Vorbis or Opus (last granule position
// / sample rate). Anything else, or a malformed file, gives 0.
#pragma once

#include <filesystem>

namespace tv {

double ProbeClipLength(const std::filesystem::path& file);

}  // namespace tv
