// Opus through libopusfile, always at 48 kHz; a build without libopusfile (the browser's)
// reports Opus as unsupported
#ifdef TOVALEN_HAVE_OPUSFILE
#include <opusfile.h>
#endif

#include <algorithm>

#include "engine/backend/sdl/audio/sound_decoder.hpp"

namespace tv {

#ifdef TOVALEN_HAVE_OPUSFILE
namespace {

class OpusDecoder : public SoundDecoder {
 public:
  ~OpusDecoder() override {
    if (file_) op_free(file_);
  }

  bool Open(const std::string& filePath, std::string& error) {
    int status = 0;
    file_ = op_open_file(filePath.c_str(), &status);
    if (!file_) {
      error = status == OP_ENOTFORMAT ? "not an Opus stream" : "a damaged Opus header";
      return false;
    }
    format_.rate = 48000;
    format_.channels = op_channel_count(file_, -1);
    ogg_int64_t total = op_pcm_total(file_, -1);
    format_.frames = total > 0 ? static_cast<std::uint64_t>(total) : 0;
    // Links of other channel counts are read down- or up-mixed to the first one's
    if (format_.channels > 2) format_.channels = 2;
    error = CheckSoundFormat(format_);
    return error.empty();
  }

  std::size_t Read(float* out, std::size_t frames) override {
    std::size_t done = 0;
    while (done < frames) {
      const int room = static_cast<int>(std::min<std::size_t>(frames - done, 5760) * format_.channels);
      float* at = out + done * static_cast<std::size_t>(format_.channels);
      int got = format_.channels == 2 ? op_read_float_stereo(file_, at, room) : ReadMono(at, room);
      if (got == OP_HOLE) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  bool Rewind() override { return op_pcm_seek(file_, 0) == 0; }

 private:
  // A mono first link: every link is read as mono
  int ReadMono(float* at, int room) {
    int link = 0;
    int got = op_read_float(file_, at, room, &link);
    if (got > 0 && op_channel_count(file_, link) != 1) return 0;
    return got;
  }

  OggOpusFile* file_ = nullptr;
};

}  // namespace

std::unique_ptr<SoundDecoder> OpenOpusDecoder(const std::string& filePath, std::string& error) {
  auto decoder = std::make_unique<OpusDecoder>();
  if (!decoder->Open(filePath, error)) return nullptr;
  return decoder;
}
#else
std::unique_ptr<SoundDecoder> OpenOpusDecoder(const std::string&, std::string& error) {
  error = "Opus is not supported in this build";
  return nullptr;
}
#endif

}  // namespace tv
