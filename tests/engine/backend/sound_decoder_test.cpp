/*
 * Checks how sound files decode, from the samples and format they yield to the reasons given for
 * refusing them. WAV and Opus inputs are built byte by byte in memory, while Ogg Vorbis and FLAC
 * tones come from the external sox tool, whose failure skips the test. Input reaches the engine as
 * a file path, so built bytes are first written to the fixture's temporary directory. The tests
 * then open a decoder and read it until it returns zero, estimate a length from the header, or
 * decode and stream at a device format.
 */
#include "engine/backend/sdl/audio/sound_decoder.hpp"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <opus/opus.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backend/sdl/audio/sound_reader.hpp"
#include "support/headless_fixture.hpp"

namespace tv {
namespace {

// Lowest byte first, as WAV and Opus headers store numbers: 0x3F000000 becomes 00 00 00 3F. The
// braces build the string from a list of characters, so zero bytes stay in it.
std::string U32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(std::uint16_t v) { return {char(v), char(v >> 8)}; }

// A WAV header with the given fields before `data`
std::string Wav(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                const std::string& data) {
  // Bytes per frame: 2 channels of 24 bits give 6. With 0 channels, or 4 bits in mono, the
  // division gives 0, and the byte rate below is then 0 too.
  const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36, plus the samples.
  return "RIFF" + U32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + U32(16) + U16(encoding) +
         U16(channels) + U32(rate) + U32(rate * block) + U16(block) + U16(bits) + "data" +
         U32(static_cast<std::uint32_t>(data.size())) + data;
}

// An Ogg Opus file of a sine tone, written with libopus and libogg
std::string OggOpus(double seconds, int channels) {
  int err = 0;
  OpusEncoder* enc = opus_encoder_create(48000, channels, OPUS_APPLICATION_AUDIO, &err);
  opus_int32 lookahead = 0;
  opus_encoder_ctl(enc, OPUS_GET_LOOKAHEAD(&lookahead));
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  std::string file;
  // Without flush, a page comes out only once libogg has gathered enough data for one; with flush,
  // whatever is pending is forced out.
  auto drain = [&](bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
      file.append(reinterpret_cast<char*>(page.header), static_cast<std::size_t>(page.header_len));
      file.append(reinterpret_cast<char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
  };
  // libogg copies the packet's bytes on the way in, so callers may pass temporaries and reuse
  // their buffer. The cast is there only because the field is not const.
  auto put = [&](const std::string& bytes, bool bos, bool eos, ogg_int64_t granule, ogg_int64_t number) {
    ogg_packet p{};
    p.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    p.bytes = static_cast<long>(bytes.size());
    p.b_o_s = bos;
    p.e_o_s = eos;
    p.granulepos = granule;
    p.packetno = number;
    ogg_stream_packetin(&os, &p);
  };
  std::string head = std::string("OpusHead") + char(1) + char(channels) + U16(static_cast<std::uint16_t>(lookahead)) +
                     U32(48000) + U16(0) + char(0);
  // Each header packet is flushed by itself, since Ogg Opus wants the identification header alone
  // on the first page and audio starting on a fresh page after the tags.
  put(head, true, false, 0, 0);
  drain(true);
  put(std::string("OpusTags") + U32(4) + "test" + U32(0), false, false, 0, 1);
  drain(true);
  const int frames = static_cast<int>(seconds * 50);  // 20 ms packets
  std::vector<float> pcm(960 * static_cast<std::size_t>(channels));
  unsigned char packet[4000];
  for (int k = 0; k < frames; ++k) {
    for (int i = 0; i < 960; ++i) {
      for (int c = 0; c < channels; ++c) {
        // The phase runs on the sample index over the whole file, k * 960 + i, so the tone
        // continues without a jump from one packet to the next.
        pcm[static_cast<std::size_t>(i * channels + c)] = 0.5f * std::sin(2 * M_PI * 440 * (k * 960 + i) / 48000.0);
      }
    }
    opus_int32 n = opus_encode_float(enc, pcm.data(), 960, packet, sizeof packet);
    // The granule position counts 48 kHz samples up to the end of this packet, plus the encoder's
    // lookahead, which the header declares as samples to skip. Packet numbers start at 2 because
    // the two headers took 0 and 1.
    put(std::string(reinterpret_cast<char*>(packet), static_cast<std::size_t>(n)), false, k == frames - 1,
        lookahead + static_cast<ogg_int64_t>(k + 1) * 960, k + 2);
    drain(false);
  }
  // Packets too few to fill a page are still waiting here; without this flush the end of the tone
  // would be lost.
  drain(true);
  ogg_stream_clear(&os);
  opus_encoder_destroy(enc);
  return file;
}

class SoundDecoderTest : public testing::EngineFixture {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) { return WriteFile(TempDir() / name, bytes).string(); }
  // Every frame of the file, as the decoder gives it
  std::vector<float> DecodeAll(const std::string& path, SoundFormat* format = nullptr) {
    std::string error;
    auto decoder = OpenSoundDecoder(path, error);
    EXPECT_TRUE(decoder) << error;
    // EXPECT_TRUE records the failure but does not return, so a null decoder has to be caught
    // before it is used.
    if (!decoder) return {};
    if (format) *format = decoder->format();
    std::vector<float> all;
    std::vector<float> block(1000 * static_cast<std::size_t>(decoder->format().channels));
    while (std::size_t n = decoder->Read(block.data(), 1000)) {
      // Read counts frames while the vector holds interleaved samples, hence the factor: 1000
      // stereo frames are 2000 floats.
      all.insert(all.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n * decoder->format().channels));
    }
    return all;
  }
};

TEST_F(SoundDecoderTest, WavSampleFormatsReadAsTheSameValues) {
  // 8-bit samples are unsigned around 128: (192 - 128) / 128 = 0.5 and (96 - 128) / 128 = -0.25.
  // The wider integers are signed, so 16384 / 32768 = 0.5. The 24-bit strings give their length
  // because their leading zero bytes would otherwise end them.
  struct Case {
    const char* what;
    std::uint16_t encoding, bits;
    std::string half, minusQuarter;  // +0.5 and -0.25 in the format
  } cases[] = {
      {"8-bit", 1, 8, std::string(1, char(192)), std::string(1, char(96))},
      {"16-bit", 1, 16, U16(16384), U16(static_cast<std::uint16_t>(-8192))},
      {"24-bit", 1, 24, std::string("\0\0\x40", 3), std::string("\0\0\xE0", 3)},
      {"32-bit", 1, 32, U32(1u << 30), U32(static_cast<std::uint32_t>(-(1 << 29)))},
      {"float", 3, 32, U32(0x3F000000), U32(0xBE800000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundFormat format;
    auto samples = DecodeAll(Write("s.wav", Wav(c.encoding, 2, 22050, c.bits, c.half + c.minusQuarter)), &format);
    EXPECT_EQ(format.rate, 22050);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.frames, 1u);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_NEAR(samples[0], 0.5f, 1e-2f);
    EXPECT_NEAR(samples[1], -0.25f, 1e-2f);
  }
}

TEST_F(SoundDecoderTest, HostileOrUnplayableHeadersAreRefusedWithTheReason) {
  // Cutting a WAV to 36 bytes keeps the whole format chunk but drops the data chunk's 8-byte
  // header, so only the data is absent.
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"1 Hz", Wav(1, 1, 1, 16, std::string(200000, '\0')), "sample rate of 1 Hz"},
      {"no channels", Wav(1, 0, 44100, 16, "abcd"), "0 channels"},
      {"ADPCM", Wav(2, 1, 44100, 4, "abcd"), "WAV encoding 2"},
      {"no data", Wav(1, 1, 44100, 16, "").substr(0, 36), "without format or data"},
      {"text", "just text, no sound", "not a WAV, Ogg Vorbis, Opus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(OpenSoundDecoder(Write("bad.wav", c.bytes), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(SoundDecoderTest, OggVorbisAndOpusDecodeToTheirLength) {
  std::string vorbis = (TempDir() / "tone.ogg").string();
  if (std::system(("sox -q -n -r 44100 -c 1 '" + vorbis + "' synth 1.5 sine 440 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "sox cannot write Ogg Vorbis";
  }
  std::string opus = Write("tone.opus", OggOpus(1.0, 2));
  struct Case {
    std::string path;
    int rate, channels;
    double seconds;
  } cases[] = {{vorbis, 44100, 1, 1.5}, {opus, 48000, 2, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SoundFormat format;
    auto samples = DecodeAll(c.path, &format);
    EXPECT_EQ(format.rate, c.rate);
    EXPECT_EQ(format.channels, c.channels);
    // Samples are interleaved, so both divisions are needed: 66,150 mono samples at 44,100 Hz are
    // 1.5 s.
    EXPECT_NEAR(static_cast<double>(samples.size()) / c.channels / c.rate, c.seconds, 0.01);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.3f) << "a tone, not silence";
  }
}

// MP3 and FLAC are decoded whole by SDL_mixer: their length is read before, from the header
TEST_F(SoundDecoderTest, Mp3AndFlacLengthsAreReadFromTheirHeaders) {
  std::string flac = (TempDir() / "tone.flac").string();
  if (std::system(("sox -q -n -r 44100 -c 1 '" + flac + "' synth 2 sine 440 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "sox cannot write FLAC";
  }
  std::string bytes;
  {
    std::ifstream in(flac, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string claims = bytes;
  // STREAMINFO starts at byte 8, after the 4-byte signature and a 4-byte block header. Its 36-bit
  // sample count is the low half of byte 13 and all of bytes 14 to 17; the upper half of byte 13
  // belongs to another field and is kept.
  claims[8 + 13] = static_cast<char>((claims[8 + 13] & 0xF0) | 0x0F);  // 2^36 - 1 samples: 18 days
  for (int i = 14; i < 18; ++i) claims[8 + i] = '\xFF';
  // An ID3 tag, then MPEG-1 layer III frames at 128 kbit/s: 16,000 bytes a second
  std::string mp3 = "ID3" + std::string("\x04\0\0\0\0\0\x0A", 7) + std::string(10, '\0') + "\xFF\xFB\x90\x00" +
                    std::string(32000 - 4, '\0');
  // The MP3's tag gives its size as 10, matching the ten zero bytes after it; about 32,000 bytes
  // of frames follow, and at 16,000 a second that is 2 s. A file without a known header is
  // expected to give -1.
  struct Case {
    const char* what;
    std::string path;
    double seconds;
  } cases[] = {{"FLAC", flac, 2}, {"FLAC claiming 2^36 samples", Write("claims.flac", claims), 68719476735.0 / 44100},
               {"MP3", Write("tone.mp3", mp3), 2}, {"no header", Write("junk.mp3", "junk"), -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(EstimateSeconds(c.path), c.seconds, std::abs(c.seconds) * 0.01);
  }
}

TEST_F(SoundDecoderTest, AClipDecodedWholeIsBoundedAndAStreamLoopsOn) {
  const DeviceSpec spec{44100, 2};
  // Two seconds of mono 22.05 kHz: 352,800 bytes at the device's format
  std::string path = Write("two.wav", Wav(1, 1, 22050, 16, std::string(2 * 22050 * 2, '\x10')));
  std::string error;
  auto clip = DecodeWhole(path, spec, 1u << 20, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_NEAR(static_cast<double>(clip->bytes()), 352800, 2000);
  // The same clip needs 88,200 frames * 2 channels * 2 bytes = 352,800 bytes, which fits the limit
  // of 1,048,576 above but not 300,000.
  EXPECT_FALSE(DecodeWhole(path, spec, 300000, error));
  EXPECT_NE(error.find("decodes to 1 MB"), std::string::npos) << error;

  // Streamed and looping, it plays past its length
  auto stream = StreamFile(path, spec, /*loop=*/true, error);
  ASSERT_TRUE(stream) << error;
  std::vector<std::int16_t> out(44100 * 2);
  // Five full seconds from a two-second file make the stream start over twice, and no read may
  // come back short at the joins.
  for (int second = 0; second < 5; ++second) ASSERT_EQ(stream->Read(out.data(), 44100), 44100u);
  auto once = StreamFile(path, spec, /*loop=*/false, error);
  std::size_t total = 0;
  while (std::size_t n = once->Read(out.data(), 44100)) total += n;
  // Totals are in frames: 2 s at 44,100 Hz is 88,200. The lower bound allows only 64 to be absent,
  // while the upper one shows that the stream without looping ends.
  EXPECT_GE(total, 88200u - 64) << "the resampler's last input comes out too";
  EXPECT_LE(total, 88200u + 4096);
}

}  // namespace
}  // namespace tv
