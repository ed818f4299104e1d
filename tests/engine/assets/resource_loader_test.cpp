/*
 * Checks how the resource loader turns ids into texts, pictures, sprites, audio clips, data files
 * and translations. The small builders put file bytes together by hand, so a header can claim a
 * size or length that the content does not have. A test writes such bytes under the resource or
 * data root, asks the loader for them by id, and compares the content, the object identity or the
 * engine log. Several tests count log entries, so the order of loading and reading pixels in them
 * matters.
 */
#include "engine/assets/resource_loader.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/clip_length.hpp"
#include "support/headless_fixture.hpp"

namespace {

namespace fs = std::filesystem;

class ResourceLoaderTest : public tv::testing::EngineFixture {
 protected:
  // Bound when the fixture object is constructed, so the roots exist before a test body writes its
  // first file.
  tv::ResourceLoader& loader = UseResources();

  // A 2x2 RGB PNG: red, green / blue, white (rows top to bottom)
  void WritePng(const std::string& relative) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<Uint8*>(s->pixels);
    const Uint8 rows[2][6] = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}};
    // Copied row by row because SDL may pad rows: the pixels take 6 bytes, while the pitch is
    // usually rounded up to a multiple of 4, here 8.
    for (int y = 0; y < 2; ++y) std::memcpy(px + y * s->pitch, rows[y], 6);
    fs::path file = loader.resourcesRoot() / relative;
    fs::create_directories(file.parent_path());
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
  }
};

// Lowest byte first, whatever the byte order of the machine: 8000 is 0x1F40 and becomes 40 1F 00
// 00. RIFF, Ogg and BMP fields need this order; PNG and JPEG sizes do not.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
// The low half goes first, so the eight bytes together are little-endian too.
void Put64(std::string& s, std::uint64_t v) {
  Put32(s, static_cast<std::uint32_t>(v));
  Put32(s, static_cast<std::uint32_t>(v >> 32));
}

// 16-bit mono PCM at 8 kHz with `dataBytes` of samples, an odd-sized chunk before the data
std::string Wav(std::uint32_t dataBytes) {
  // Fields in file order: format 1 (PCM), one channel, 8000 samples a second, 16000 bytes a
  // second, 2 bytes per sample frame, 16 bits. The byte rate gives the length: 8000 data bytes
  // last 8000 / 16000 = 0.5 seconds.
  std::string fmt;
  Put16(fmt, 1);
  Put16(fmt, 1);
  Put32(fmt, 8000);
  Put32(fmt, 16000);
  Put16(fmt, 2);
  Put16(fmt, 16);
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, 16);
  body += fmt;
  body += "LIST";
  // The chunk size states 3, without the padding byte. A reader that skips exactly 3 bytes lands
  // on the padding and misses the data chunk after it.
  Put32(body, 3);
  body += std::string("abc\0", 4);  // padded to even
  body += "data";
  Put32(body, dataBytes);
  body += std::string(dataBytes, '\0');
  std::string out = "RIFF";
  // The RIFF size counts what follows the first eight bytes, so it includes the "WAVE" tag.
  Put32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

// Builds a page with a single segment. The packet must stay below 255 bytes, since a lacing value
// of 255 means that the packet goes on in the next segment. Type 2 marks the first page of a
// stream and 4 the last one.
std::string OggPage(std::uint64_t granule, std::uint8_t type, const std::string& packet) {
  std::string p = "OggS";
  p += '\0';
  p += static_cast<char>(type);
  Put64(p, granule);
  Put32(p, 1);  // serial
  Put32(p, 0);  // sequence
  Put32(p, 0);  // checksum (not checked by the probe)
  p += static_cast<char>(1);
  p += static_cast<char>(packet.size());
  return p + packet;
}

// An identification packet, then pages whose granules count samples. The length is the last valid
// granule divided by the rate: 88200 / 44100 gives 2 seconds. The page at 1000 shows that the
// first audio page must not decide it, and the all-ones granule at the end has to be skipped.
std::string VorbisOgg(std::uint32_t rate, std::uint64_t lastGranule) {
  std::string id = "\x01vorbis";
  Put32(id, 0);
  id += static_cast<char>(2);
  Put32(id, rate);
  id += std::string(30 - id.size(), '\0');
  return OggPage(0, 2, id) + OggPage(1000, 0, "x") + OggPage(lastGranule, 4, "y") +
         OggPage(~std::uint64_t{0}, 0, "z");  // a trailing page without a finished packet
}

// Opus granules count at 48 kHz whatever the input rate field says, and the pre-skip is not heard.
// With a pre-skip of 312 and a last granule of 48312 the length is (48312 - 312) / 48000 = 1
// second; dividing by 44100 would give a wrong one.
std::string OpusOgg(std::uint16_t preSkip, std::uint64_t lastGranule) {
  std::string id = "OpusHead";
  id += static_cast<char>(1);
  id += static_cast<char>(2);
  Put16(id, preSkip);
  Put32(id, 44100);  // input rate: informational only
  id += std::string(3, '\0');
  return OggPage(0, 2, id) + OggPage(lastGranule, 4, "y");
}

// Two files share the id "story", and the .txt must win over the .json. The returned name is the
// id as asked for, without the extension that was found.
TEST_F(ResourceLoaderTest, TextProbesExtensionsInOrderThenTheExactName) {
  WriteResource("story.json", "json");
  WriteResource("story.txt", "txt");
  WriteResource("Notes/readme", "bare");
  WriteResource("table.csv", "a,b");
  WriteResource("blob.bytes", "raw");
  EXPECT_EQ(loader.LoadText("story")->text, "txt");
  EXPECT_EQ(loader.LoadText("Notes/readme")->text, "bare");
  EXPECT_EQ(loader.LoadText("table")->text, "a,b");
  EXPECT_EQ(loader.LoadText("blob")->text, "raw");
  EXPECT_EQ(loader.LoadText("story")->name, "story");
  EXPECT_EQ(loader.LoadText("missing"), nullptr);
  fs::create_directories(loader.resourcesRoot() / "Folder");
  EXPECT_EQ(loader.LoadText("Folder"), nullptr);  // a folder is not a text
}

TEST_F(ResourceLoaderTest, TextIsRepairedAndLosesItsByteOrderMark) {
  WriteResource("bom.txt", "\xEF\xBB\xBF第一行\n");
  // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
  WriteResource("bad.txt", "a\xFF" "b\xE4\xBD");
  EXPECT_EQ(loader.LoadText("bom")->text, "第一行\n");
  // The lone FF becomes one replacement character, and the cut three-byte sequence E4 BD at the
  // end also becomes one, not two.
  EXPECT_EQ(loader.LoadText("bad")->text, "a\uFFFDb\uFFFD");
  WriteDataFile("bad.txt", "\xEF\xBB\xBFx\xC0\xAF");
  // C0 cannot start a valid sequence, so here each of the two bytes is replaced on its own. Data
  // files go through the same repair as resource texts.
  EXPECT_EQ(loader.ReadDataFile("bad.txt"), "x\uFFFD\uFFFD");
}

TEST_F(ResourceLoaderTest, GivenTextsWinOverFiles) {
  WriteResource("PrivacyPolicy.txt", "from file");
  loader.AddTextAsset("PrivacyPolicy", "given");
  loader.AddTextAsset("OnlyGiven", "");
  EXPECT_EQ(loader.LoadText("PrivacyPolicy")->text, "given");
  // An empty given text is still a find: null is kept for ids that have no text at all.
  ASSERT_NE(loader.LoadText("OnlyGiven"), nullptr);
  EXPECT_EQ(loader.LoadText("OnlyGiven")->text, "");
}

// Each id is asked for before its file exists and again afterwards. A remembered miss would make
// the second lookup fail.
TEST_F(ResourceLoaderTest, MissesAreNotCached) {
  EXPECT_EQ(loader.LoadText("late"), nullptr);
  EXPECT_EQ(loader.LoadAudioClip("Audio/late"), nullptr);
  WriteResource("late.txt", "here");
  WriteResource("Audio/late.wav", Wav(16));
  EXPECT_NE(loader.LoadText("late"), nullptr);
  EXPECT_NE(loader.LoadAudioClip("Audio/late"), nullptr);
}

TEST_F(ResourceLoaderTest, TextureDecodesToRgbaAndIsCachedById) {
  WritePng("Backgrounds/01_cafe_interior.png");
  auto t = loader.LoadTexture("Backgrounds/01_cafe_interior");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->height(), 2);
  // The decoded surface has one fixed format, although the PNG was written from 24-bit RGB.
  EXPECT_EQ(t->surface()->format->format, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(t->path, "Backgrounds/01_cafe_interior");
  EXPECT_EQ(t->GetPixel(0, 0), (tv::Color{1, 0, 0, 1}));
  EXPECT_EQ(t->GetPixel(1, 0), (tv::Color{0, 1, 0, 1}));
  EXPECT_EQ(t->GetPixel(0, 1), (tv::Color{0, 0, 1, 1}));
  EXPECT_EQ(loader.LoadTexture("Backgrounds/01_cafe_interior"), t);

  auto sprite = loader.LoadSprite("Backgrounds/01_cafe_interior");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, t);
  EXPECT_EQ(sprite->rect, (tv::RectF{0, 0, 2, 2}));
  EXPECT_EQ(sprite->pivot, (tv::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(sprite->pixelsPerUnit, 100);
  EXPECT_EQ(sprite->name, "Backgrounds/01_cafe_interior");
  EXPECT_EQ(loader.LoadSprite("Backgrounds/01_cafe_interior"), sprite);

  loader.UnloadAll();
  // The old texture is still held by t, so a new one cannot reuse its address, and different
  // pointers prove a fresh load.
  EXPECT_NE(loader.LoadTexture("Backgrounds/01_cafe_interior"), t);
}

// Extensions are appended to the whole id, so "a.jpg" finds a.jpg.png, while "a" finds nothing
// because the loader does not try two extensions together.
TEST_F(ResourceLoaderTest, TextureProbesImageExtensions) {
  WritePng("a.jpg.png");
  WritePng("b.bmp");  // PNG bytes under another extension: decoded by content
  EXPECT_NE(loader.LoadTexture("a.jpg"), nullptr);
  EXPECT_NE(loader.LoadTexture("b"), nullptr);
  EXPECT_EQ(loader.LoadTexture("a"), nullptr);
}

// A PNG signature and an IHDR chunk claiming the size, then nothing that decodes
std::string PngClaiming(std::uint32_t w, std::uint32_t h) {
  // The length is passed explicitly because the literal contains zero bytes. The 16 bytes are the
  // 8-byte signature, the IHDR chunk length of 13 and the chunk's name.
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {w, h}) {
    // PNG stores sizes highest byte first, so Put32 would not do: 30000 is 0x7530 and becomes 00
    // 00 75 30.
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
  }
  return s + std::string("\x08\x06\0\0\0", 5) + "junkjunk";
}

// Headers of the other accepted formats claiming a size, with no pixels after them
std::string GifClaiming(std::uint16_t w, std::uint16_t h) {
  // The size is written twice, once for the logical screen and once for the image itself, so both
  // claims agree.
  std::string s = "GIF89a";
  Put16(s, w);
  Put16(s, h);
  s += std::string("\0\0\0,\0\0\0\0", 8);
  Put16(s, w);
  Put16(s, h);
  return s + std::string("\0\2\2\0;", 5);
}
// The pixel offset 54 is the 14-byte file header plus the 40-byte info header. A negative height
// means that rows run top to bottom; the cast keeps its bits, so a size check has to take the
// magnitude.
std::string BmpClaiming(std::int32_t w, std::int32_t h) {
  std::string s = "BM";
  Put32(s, 54);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<std::uint32_t>(w));
  Put32(s, static_cast<std::uint32_t>(h));
  Put16(s, 1);
  Put16(s, 32);
  return s + std::string(24, '\0');
}
std::string JpegClaiming(std::uint16_t w, std::uint16_t h) {
  std::string s("\xFF\xD8\xFF\xC0\0\x0B\x08", 7);
  // A JPEG frame header holds the height before the width, each with its high byte first.
  for (std::uint16_t v : {h, w}) {
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v & 0xFF);
  }
  return s + std::string("\x01\x01\x11\0\xFF\xD9", 6);
}
std::string WebpClaiming(std::uint32_t w, std::uint32_t h) {
  std::string s = "RIFF";
  Put32(s, 22);
  s += "WEBPVP8X";
  Put32(s, 10);
  Put32(s, 0);
  // The extended WebP header stores each side minus one in 24 bits, lowest byte first: 16000 is
  // written as 15999, or 7F 3E 00.
  for (std::uint32_t v : {w - 1, h - 1}) {
    for (int shift = 0; shift < 24; shift += 8) s += static_cast<char>((v >> shift) & 0xFF);
  }
  return s;
}

TEST_F(ResourceLoaderTest, UnusablePicturesDrawAsNothingWithOneWarningNamingTheFile) {
  WritePng("good.png");
  std::string good;
  {
    // The inner block closes the file once its bytes are copied; half of them later serve as the
    // picture that is cut short.
    std::ifstream in(loader.resourcesRoot() / "good.png", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* id;
    std::string bytes;
    const char* warning;
  };
  // The limit has two parts. 9000 x 10 is only 90,000 pixels but fails on its width, while 5000 x
  // 5000 passes on each side and fails with 25,000,000 pixels against 16,777,216.
  const Case cases[] = {
      {"not_a_picture.png", "not an image", "cannot decode"},
      // Before the limit the loader allocated 30000 x 30000 transparent pixels (3.6 GB)
      {"claims_huge.png", PngClaiming(30000, 30000), "refused"},
      {"too_wide.png", PngClaiming(9000, 10), "refused"},
      // Each side within the limit, the whole over 4096 x 4096
      {"too_many.png", PngClaiming(5000, 5000), "refused"},
      // Sides past what the header reader used to believe were decoded whole (GBs)
      {"claims_wider.png", PngClaiming(40000, 10000), "refused"},
      {"claims_square.jpg", JpegClaiming(40000, 40000), "refused"},
      {"gif_named.png", GifClaiming(40000, 40000), "cannot decode"},
      {"claims_tall.bmp", BmpClaiming(40000, -40000), "refused"},
      {"claims_big.webp", WebpClaiming(16000, 16000), "refused"},
      // Formats SDL_image reads whose size is not read first
      {"icon.png", std::string("\0\0\1\0\1\0\0\0\0\0\1\0\x20\0", 14) + std::string(64, '\0'), "cannot decode"},
      {"cut_short.png", good.substr(0, good.size() / 2), "cannot decode"},
  };
  for (const Case& c : cases) {
    WriteResource(c.id, c.bytes);
    // Only the last extension is cut off, so the loader has to find the file by probing.
    const std::string id = std::string(c.id).substr(0, std::string(c.id).rfind('.'));
    const std::size_t warningsBefore = engine.log.entries().size();
    std::shared_ptr<tv::Texture> t = loader.LoadTexture(id);
    ASSERT_NE(t, nullptr) << c.id << ": a picture that exists is never \"not found\"";
    ASSERT_NE(loader.LoadSprite(id), nullptr) << c.id;
    // Multiplied as 64-bit numbers, so that a wrongly accepted huge size fails the check and does
    // not overflow.
    EXPECT_LE(static_cast<long long>(t->width()) * t->height(), 4096LL * 4096) << c.id;
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f) << c.id << ": drawn as nothing";
    // Loading the same id again must not add a second warning; the count below covers both loads
    // and the pixel read.
    loader.LoadTexture(id);
    ASSERT_EQ(engine.log.entries().size(), warningsBefore + 1) << c.id;
    const std::string& warning = engine.log.entries().back().text;
    EXPECT_NE(warning.find((loader.resourcesRoot() / c.id).string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
  }
}

TEST_F(ResourceLoaderTest, JpegCutShortDecodesPartlyAndSaysSo) {
  // Noise, so the coded data is long and the cut falls inside it
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(s, nullptr);
  auto* px = static_cast<Uint8*>(s->pixels);
  // The unsigned constant makes the product wrap around, where a signed one would overflow.
  for (int i = 0; i < s->pitch * 64; ++i) px[i] = static_cast<Uint8>((i * 2654435761u) >> 13);
  const fs::path whole = loader.resourcesRoot() / "whole.jpg";
  fs::create_directories(whole.parent_path());
  ASSERT_EQ(IMG_SaveJPG(s, whole.c_str(), 90), 0) << SDL_GetError();
  SDL_FreeSurface(s);
  std::ifstream in(whole, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // Two thirds of the file keep the headers and the first rows but lose the end of the coded data.
  WriteResource("cut.jpg", bytes.substr(0, bytes.size() * 2 / 3));

  std::shared_ptr<tv::Texture> whole_ = loader.LoadTexture("whole");
  std::shared_ptr<tv::Texture> cut = loader.LoadTexture("cut");
  ASSERT_NE(cut, nullptr);
  // Asking for the surface decodes the whole picture. The cut one is already loaded too, yet the
  // log must still be empty, so its warning may come only when its pixels are read.
  ASSERT_NE(whole_->surface(), nullptr);
  EXPECT_EQ(engine.log.entries().size(), 0u) << "a whole JPEG decodes without a word";
  EXPECT_EQ(cut->GetPixel(0, 0).a, 1.0f) << "the part before the cut is drawn";
  // Asserted, not just expected, because the next check indexes the first entry.
  ASSERT_EQ(engine.log.entries().size(), 1u);
  EXPECT_NE(engine.log.entries()[0].text.find((loader.resourcesRoot() / "cut.jpg").string() + " is cut short"),
            std::string::npos)
      << engine.log.entries()[0].text;
}

// The file is 2 x 2 and the given texture 3 x 1. The pointer comparison proves that the given
// object itself is returned, also inside the sprite.
TEST_F(ResourceLoaderTest, GivenTexturesAndClipsWinOverFiles) {
  WritePng("pic.png");
  auto given = tv::Texture::Solid(3, 1, tv::Color::White());
  loader.AddTexture("pic", given);
  EXPECT_EQ(loader.LoadTexture("pic"), given);
  EXPECT_EQ(loader.LoadSprite("pic")->texture, given);
  auto clip = std::make_shared<tv::AudioClip>();
  clip->path = "Audio/x";
  loader.AddAudioClip("Audio/x", clip);
  EXPECT_EQ(loader.LoadAudioClip("Audio/x"), clip);
}

// Covers both the choice among files that share an id and the length probe. The .wav wins over the
// .mp3, and a clip whose length is not probed still loads, with length 0.
TEST_F(ResourceLoaderTest, AudioClipProbesExtensionsAndReadsLength) {
  WriteResource("Audio/main_loop.wav", Wav(8000));
  WriteResource("Audio/main_loop.mp3", "ID3");
  WriteResource("Audio/rain.ogg", VorbisOgg(44100, 88200));
  WriteResource("Audio/voice.ogg", OpusOgg(312, 48000 + 312));
  WriteResource("Audio/click.mp3", "ID3 not probed");
  WriteResource("Audio/bell.flac", "fLaC");

  auto music = loader.LoadAudioClip("Audio/main_loop");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->path, "Audio/main_loop");
  // Compared in canonical form because the temporary folder itself may be reached through a link.
  EXPECT_EQ(fs::path(music->filePath), fs::weakly_canonical(loader.resourcesRoot() / "Audio/main_loop.wav"));
  EXPECT_DOUBLE_EQ(music->lengthSeconds, 0.5);
  EXPECT_EQ(loader.LoadAudioClip("Audio/main_loop"), music);
  EXPECT_DOUBLE_EQ(loader.LoadAudioClip("Audio/rain")->lengthSeconds, 2.0);
  EXPECT_DOUBLE_EQ(loader.LoadAudioClip("Audio/voice")->lengthSeconds, 1.0);
  EXPECT_EQ(loader.LoadAudioClip("Audio/click")->lengthSeconds, 0);
  EXPECT_NE(loader.LoadAudioClip("Audio/bell"), nullptr);
  EXPECT_EQ(loader.LoadAudioClip("Audio/none"), nullptr);
}

TEST_F(ResourceLoaderTest, ClipLengthOfMalformedFilesIsZero) {
  const std::string wav = Wav(8000);
  // Zero stands for an unknown length. The cut at 30 leaves 10 of the 16 format bytes, after 12
  // bytes of RIFF header and 8 of chunk header; a zero sample rate must not end up as a divisor.
  const std::string cases[] = {
      "",
      "RIFF",
      wav.substr(0, 30),                         // cut inside the fmt chunk
      "RIFF\x04\0\0\0WAVEdata\x10\0\0\0",        // data before fmt
      VorbisOgg(0, 1000),                        // zero sample rate
      "OggS" + std::string(40, '\xFF'),          // garbage page
      std::string("OggS\0\x02", 6) + std::string(21, '\0'),  // page without segments
  };
  int i = 0;
  for (const std::string& bytes : cases) {
    fs::path file = WriteResource("bad" + std::to_string(i++) + ".wav", bytes);
    // The counter has already moved on when the message is built, hence the minus one.
    EXPECT_EQ(tv::ProbeClipLength(file), 0) << "case " << i - 1;
  }
  EXPECT_EQ(tv::ProbeClipLength(TempDir() / "absent.wav"), 0);
}

TEST_F(ResourceLoaderTest, DataFolderFiles) {
  WriteDataFile("Tovalen_AllRoutes.txt", "脚本");
  WriteDataFile("Sub/nested.txt", "n");
  fs::create_directories(loader.dataRoot() / "Dir");
  EXPECT_TRUE(loader.DataFileExists("Tovalen_AllRoutes.txt"));
  EXPECT_EQ(loader.ReadDataFile("Tovalen_AllRoutes.txt"), "脚本");
  EXPECT_EQ(loader.ReadDataFile("Sub/nested.txt"), "n");
  EXPECT_FALSE(loader.DataFileExists("Tovalen_AllRoutes"));  // data files are named exactly
  EXPECT_FALSE(loader.DataFileExists("Dir"));
  EXPECT_FALSE(loader.ReadDataFile("Dir").has_value());
  EXPECT_FALSE(loader.ReadDataFile("missing.txt").has_value());
  // Resources and data are separate roots
  EXPECT_EQ(loader.LoadText("Tovalen_AllRoutes"), nullptr);
}

TEST_F(ResourceLoaderTest, TranslationFilesByName) {
  const fs::path root = loader.dataRoot().parent_path() / "translations";
  loader.SetTranslationsRoot(root);
  EXPECT_TRUE(loader.TranslationNames().empty()) << "no folder, no translation";
  fs::create_directories(root / "de.po");  // a folder is no translation
  for (const char* name : {"en.po", "ja.po", "notes.txt", "fr.po.bak"}) {
    std::ofstream(root / name) << "msgid \"\"";
  }
  // Lies exactly where "../secret" would lead from the translations folder, so the refusal below
  // is not just a missing file.
  std::ofstream(loader.dataRoot().parent_path() / "secret.po") << "outside";
  loader.AddTranslation("ko", "given");
  // Given translations are listed together with those from files, in sorted order; names without a
  // final .po and folders are left out.
  EXPECT_EQ(loader.TranslationNames(), (std::vector<std::string>{"en", "ja", "ko"}));
  EXPECT_EQ(loader.ReadTranslation("en"), "msgid \"\"");
  EXPECT_EQ(loader.ReadTranslation("ko"), "given");
  for (const char* name : {"", "../secret", "de", "notes", "/en"}) {
    EXPECT_FALSE(loader.ReadTranslation(name).has_value()) << name;
  }
}

TEST_F(ResourceLoaderTest, UnreadableFilesReadAsNothing) {
  // A file whose read(2) fails: offset 0 of the process's own memory is never mapped
  if (fs::exists("/proc/self/mem")) {
    // A separate loader, so the fixture's own roots stay as they are while this one shares the
    // engine log.
    tv::ResourceLoader proc(&engine.log);
    proc.SetDataRoot("/proc/self");
    proc.SetResourcesRoot("/proc/self");
    EXPECT_TRUE(proc.DataFileExists("mem"));
    // The file exists but cannot be read, and that must give no value, which callers can tell
    // apart from an empty file.
    EXPECT_FALSE(proc.ReadDataFile("mem").has_value());
    EXPECT_EQ(proc.LoadText("mem"), nullptr);
    EXPECT_TRUE(engine.log.Contains("assets: cannot read"));
  }
  if (geteuid() != 0) {  // root reads files regardless of their mode
    fs::path file = WriteDataFile("locked.txt", "secret");
    fs::permissions(file, fs::perms::none);
    EXPECT_TRUE(loader.DataFileExists("locked.txt"));
    EXPECT_FALSE(loader.ReadDataFile("locked.txt").has_value());
    fs::permissions(file, fs::perms::owner_all);
  }
}

}  // namespace
