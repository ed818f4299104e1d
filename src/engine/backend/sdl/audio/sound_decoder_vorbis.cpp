// Ogg Vorbis through libvorbisfile: a chained file plays on while its links keep the first
// link's rate and channels
#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "engine/backend/sdl/audio/sound_decoder.hpp"
#include "engine/platform/file_read.hpp"

namespace tv {
namespace {

class VorbisDecoder : public SoundDecoder {
 public:
  ~VorbisDecoder() override {
    if (open_) ov_clear(&file_);
  }

  bool Open(const std::string& filePath, std::string& error) {
    // (libvorbisfile's own fopen takes the name in the ANSI code page on Windows)
    std::FILE* f = OpenFile(Utf8Path(filePath), "rb");
    if (!f) {
      error = "cannot be opened";
      return false;
    }
    int status = ov_open_callbacks(f, &file_, nullptr, 0, OV_CALLBACKS_DEFAULT);
    if (status != 0) {
      std::fclose(f);  // not the decoder's when it failed to open
      error = status == OV_ENOTVORBIS ? "not an Ogg Vorbis stream" : "a damaged Ogg Vorbis header";
      return false;
    }
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (!info) {
      error = "a damaged Ogg Vorbis header";
      return false;
    }
    format_.rate = static_cast<int>(info->rate);
    format_.channels = info->channels;
    ogg_int64_t total = ov_pcm_total(&file_, -1);
    format_.frames = total > 0 ? static_cast<std::uint64_t>(total) : 0;
    error = CheckSoundFormat(format_);
    return error.empty();
  }

  std::size_t Read(float* out, std::size_t frames) override {
    std::size_t done = 0;
    const int channels = format_.channels;
    while (done < frames) {
      float** pcm = nullptr;
      int link = 0;
      long got = ov_read_float(&file_, &pcm, static_cast<int>(std::min<std::size_t>(frames - done, 4096)), &link);
      if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
      if (got <= 0) break;
      const vorbis_info* info = ov_info(&file_, link);
      if (!info || info->channels != channels || info->rate != format_.rate) break;
      for (long i = 0; i < got; ++i) {
        for (int c = 0; c < channels; ++c) *out++ = pcm[c][i];
      }
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  bool Rewind() override { return ov_pcm_seek(&file_, 0) == 0; }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
};

}  // namespace

std::unique_ptr<SoundDecoder> OpenVorbisDecoder(const std::string& filePath, std::string& error) {
  auto decoder = std::make_unique<VorbisDecoder>();
  if (!decoder->Open(filePath, error)) return nullptr;
  return decoder;
}

}  // namespace tv
