// Audio clips: a sound file found by the resource loader; decoding is the mixer's job.
//
//   std::shared_ptr<tv::AudioClip> clip = loader.LoadAudioClip("Audio/main_loop");
//   source->clip = clip;
//   source->Play();
//
// `filePath` is an absolute path inside the resources root (empty for clips made in
// memory, e.g. by tests). `lengthSeconds` is 0 when unknown (the loader reads it for WAV
// and Ogg Vorbis/Opus). Clips are shared via std::shared_ptr and compared by pointer.
#pragma once

#include <string>

namespace tv {

struct AudioClip {
  std::string path;       // resource id
  std::string filePath;   // absolute file path
  double lengthSeconds = 0;
};

}  // namespace tv
