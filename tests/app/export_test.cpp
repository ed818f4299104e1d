// `tovalen export`: what stops an export (lint's findings, an OUT that is no export), and
// what a web export holds: a page and manifest named after the scene, fonts cut to the
// game's characters, content-hashed names, streamed pictures announced by their headers.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/export/export_commands.hpp"
#include "app/export/export_folder.hpp"
#include "app/export/font_subset.hpp"
#include "app/export/pe_image.hpp"
#include "app/export/zip_archive.hpp"
#include "app/new_game/new_game.hpp"
#include "engine/assets/image_header.hpp"
#include "../support/pe_fixture.hpp"

namespace tovalen::app {
namespace {

using nlohmann::json;

std::string Read(const fs::path& f) {
  std::string s;
  ReadBytes(f, &s);
  return s;
}

// A failed assertion leaves only this helper: the calling test is marked failed but runs on.
void Write(const fs::path& f, const std::string& s) {
  std::string error;
  ASSERT_TRUE(WriteBytes(f, s, &error)) << error;
}

// Collects 6 bits per character and emits a byte once 8 are there. "TWFu" starts with 19 and 22: v
// = 19 * 64 + 22 = 1238 with 12 bits, so 1238 >> 4 = 77, "M", and 4 bits stay for the next byte.
// Old bits in v are not cleared; the mask cuts them off. Padding ends the input, and leftover bits
// are dropped.
std::string Base64Decode(const std::string& in) {
  static const std::string table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned v = 0;
  int bits = 0;
  for (char c : in) {
    if (c == '=') break;
    v = (v << 6) | static_cast<unsigned>(table.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((v >> bits) & 0xFF);
    }
  }
  return out;
}

// Gives each test a newly written game and a small engine folder under one temporary root. Tests
// put their output under the same root, so removing it cleans up everything. The process id in its
// name keeps test programs that run at the same time apart.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("tovalen_export_" + std::to_string(::getpid()));
    // An aborted run with the same process id may have left its folder behind.
    fs::remove_all(root);
    game = root / "game";
    std::string error;
    NewGameOptions options;
    // Later checks look for this title in the page, the manifest and the Windows program's file
    // name.
    options.title = "港口来信";
    ASSERT_TRUE(WriteNewGame(game, options, &error)) << error;
    // A stand-in for the engine's browser build: the export copies it, it is never run
    engine = root / "engine";
    // Maps each part of the engine to its file name; the files written below must match these
    // names.
    Write(engine / "engine.json", R"({"js": "tovalen.js", "wasm": "tovalen.wasm", "icu": "icu.dat",
                                      "page": "shell.html", "stream": "stream.js", "worker": "sw.js"})");
    Write(engine / "tovalen.js", "engine");
    Write(engine / "tovalen.wasm", std::string(4096, 'w'));
    Write(engine / "icu.dat", "icu");
    Write(engine / "shell.html", "<title>{{TITLE}}</title><meta content=\"{{THEME_COLOR}}\"><link href=\"{{ICON}}\">"
                                 "<script>Tovalen.config = {{CONFIG}};</script><script>{{STREAM}}</script>");
    Write(engine / "stream.js", "/*stream*/");
    Write(engine / "sw.js", "var CACHE = 'tovalen-{{VERSION}}'; var SHELL = {{SHELL}};");
  }
  void TearDown() override { fs::remove_all(root); }

  // Cuts the JSON out of the exported page, between the assignment and the end of its script. This
  // relies on the wording of shell.html above, so the two must change together.
  json Config(const fs::path& out) {
    std::string page = Read(out / "index.html");
    const std::string start = "Tovalen.config = ";
    std::size_t a = page.find(start) + start.size(), b = page.find(";</script>", a);
    return json::parse(page.substr(a, b - a));
  }

  // An English translation whose words use letters the Chinese source never does (the
  // obsolete entry's are shown by no one), and a file there the game never reads
  void WriteTranslation() {
    // Three entries: the header naming the language, a live one that brings in é and ï, and an
    // obsolete one, marked #~, whose Ø must not reach the fonts.
    Write(game / "translations" / "en.po", "msgid \"\"\nmsgstr \"Language: en\\n\"\n\n"
                                           "msgctxt \"start:1a2b3c4d\"\nmsgid \"你好\"\nmsgstr \"Café, naïve\"\n\n"
                                           "#~ msgctxt \"gone:1a2b3c4d\"\n#~ msgid \"旧\"\n#~ msgstr \"Ørsted\"\n");
    Write(game / "translations" / "English.po", "not a translation");
  }

  fs::path root, game, engine;
};

TEST_F(ExportTest, WebExportHoldsThePageTheManifestCutFontsAndStreamedPictures) {
  const fs::path out = root / "web";
  // Checked before the translation is written; otherwise finding é in a cut font later would not
  // prove that the translation's letters were counted.
  ASSERT_EQ(GameCharacters(game).find(U'é'), std::u32string::npos) << "the source never writes é";
  WriteTranslation();
  ASSERT_EQ(ExportWeb(game, out, engine.string()), 0);
  const std::string page = Read(out / "index.html");
  EXPECT_NE(page.find("<title>港口来信</title>"), std::string::npos);
  EXPECT_EQ(page.find("{{"), std::string::npos) << "every placeholder is filled";
  json manifest = json::parse(Read(out / "manifest.webmanifest"));
  EXPECT_EQ(manifest["name"], "港口来信");
  EXPECT_EQ(manifest["display"], "fullscreen");
  EXPECT_EQ(manifest["orientation"], "landscape");
  std::set<std::string> icons;
  // The declared size is compared with the picture file itself, so a wrongly scaled icon fails
  // even when the manifest looks right.
  for (const json& icon : manifest["icons"]) {
    int w = 0, h = 0;
    ASSERT_TRUE(tv::ReadImageSize(out / icon["src"].get<std::string>(), &w, &h)) << icon;
    EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), icon["sizes"]);
    icons.insert(icon["sizes"].get<std::string>() + " " + icon["purpose"].get<std::string>());
  }
  EXPECT_EQ(icons, (std::set<std::string>{"192x192 any", "512x512 any", "512x512 maskable"}));

  json config = Config(out);
  // Taken after WriteTranslation, so it holds the translation's letters as well as the script's.
  const std::u32string chars = GameCharacters(game);
  int fonts = 0, streamed = 0;
  // In each entry p is the file's path inside the game and u its name inside the export; the
  // checks below compare the two sides.
  for (const json& f : config["files"]) {
    const std::string path = f["p"], url = f["u"];
    ASSERT_TRUE(fs::exists(out / url)) << url;
    EXPECT_NE(url.find(ContentHash(Read(out / url))), std::string::npos) << "named after its content: " << url;
    if (path.starts_with("resources/Fonts/")) {
      ++fonts;
      EXPECT_EQ(f.value("f", 0), 1) << "fonts come before the game starts";
      if (fs::exists(game / path)) {  // the game's own font (others are the system's)
        // Compared with the uncut font and not with the number of characters, because a game font
        // may lack some of them to begin with.
        EXPECT_EQ(FontCoverage(out / url, 0, chars), FontCoverage(game / path, 0, chars))
            << path << " still draws every character of the game that it drew";
        EXPECT_LT(fs::file_size(out / url), fs::file_size(game / path) / 2) << path << " is cut down";
      }
    }
    if (path.ends_with(".txt") || path.ends_with(".json")) {
      EXPECT_EQ(f.value("f", 0), 1) << path;
    }
    if (f.contains("h")) {
      // A streamed picture: its header alone gives the picture's size
      ++streamed;
      EXPECT_FALSE(f.contains("f")) << path;
      const fs::path stub = root / ("stub" + fs::path(path).extension().string());
      // Only the decoded header goes into the file, so the size read from it can't come from the
      // rest of the picture.
      Write(stub, Base64Decode(f["h"]));
      int w = 0, h = 0, realW = 0, realH = 0;
      ASSERT_TRUE(tv::ReadImageSize(stub, &w, &h)) << path;
      ASSERT_TRUE(tv::ReadImageSize(game / path, &realW, &realH)) << path;
      EXPECT_EQ(std::make_pair(w, h), std::make_pair(realW, realH)) << path;
    }
  }
  // Without these two counts the checks in the loop would also pass for an export with no fonts or
  // no streamed pictures.
  EXPECT_GT(fonts, 0);
  EXPECT_GT(streamed, 0);
  // The translation comes before the game starts; its letters are in the cut fonts
  EXPECT_NE(chars.find(U'ï'), std::u32string::npos);
  EXPECT_EQ(chars.find(U'Ø'), std::u32string::npos) << "an obsolete entry's text is shown by no one";
  std::set<std::string> translations;
  // Keeps the best result of all fonts: one that draws both é and ï gives 2, and the others may
  // draw neither.
  std::size_t drawn = 0;
  for (const json& f : config["files"]) {
    const std::string path = f["p"], url = f["u"];
    if (path.starts_with("translations/")) {
      translations.insert(path);
      EXPECT_EQ(f.value("f", 0), 1);
      EXPECT_EQ(Read(out / url), Read(game / path));
      EXPECT_NE(Read(out / "sw.js").find(url), std::string::npos) << "the worker keeps " << url;
    }
    if (path.starts_with("resources/Fonts/")) drawn = std::max(drawn, FontCoverage(out / url, 0, U"éï"));
  }
  EXPECT_EQ(translations, std::set<std::string>{"translations/en.po"});
  EXPECT_EQ(drawn, 2u) << "a cut font draws the translation's é and ï";
  EXPECT_NE(Read(out / "sw.js").find(config["engine"]["wasm"].get<std::string>()), std::string::npos)
      << "the worker keeps the engine from the start";

  // A changed script is a new file, a new cache name; nothing of the old export stays
  const std::string oldWorker = Read(out / "sw.js");
  // The script's name has to be noted now, since the next export replaces the page that lists it.
  std::string scriptUrl;
  for (const json& f : config["files"]) {
    if (f["p"] == "resources/Tovalen_AllRoutes.txt") scriptUrl = f["u"];
  }
  // The temporary stream closes at the end of this statement, so the new line is on disk before
  // the export reads it. New content gives a new hash and so a new file name.
  std::ofstream(game / "resources" / "Tovalen_AllRoutes.txt", std::ios::app) << "\n新的一行。\n";
  ASSERT_EQ(ExportWeb(game, out, engine.string()), 0);
  EXPECT_FALSE(fs::exists(out / scriptUrl));
  EXPECT_NE(Read(out / "sw.js"), oldWorker);
}

// Spoils one thing at a time and repairs it before the next, so that each refusal has a single
// cause. ExportWeb returns 1 when the game fails its check and 2 when OUT can't be used.
TEST_F(ExportTest, WhatCannotPlayOrWouldBeOverwrittenIsRefused) {
  std::string error;
  // A malformed translation stops the export with the reader's line
  Write(game / "translations" / "fr.po", "msgid \"\"\nmsgstr \"\"\n\nmsgid \"x\"\n");
  ExportGame brokenTranslation;
  EXPECT_FALSE(CheckGameForExport(game, brokenTranslation, &error));
  EXPECT_NE(error.find("translations/fr.po:4: "), std::string::npos) << error;
  EXPECT_EQ(ExportWeb(game, root / "web", engine.string()), 1);
  EXPECT_FALSE(fs::exists(root / "web"));
  fs::remove(game / "translations" / "fr.po");

  // OUT: a file, a folder of other things, an export of the other kind
  Write(root / "a-file", "x");
  EXPECT_FALSE(PrepareExportFolder(root / "a-file", "web", &error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
  // The game's folder has contents but no export mark, so it must not be taken for an old export
  // and emptied.
  EXPECT_FALSE(PrepareExportFolder(game, "web", &error));
  EXPECT_NE(error.find("is not an earlier `tovalen export web`"), std::string::npos) << error;
  // A folder that doesn't exist yet is accepted; marking it then records its kind, and that makes
  // the web export below refuse it.
  ASSERT_TRUE(PrepareExportFolder(root / "linux", "linux", &error)) << error;
  ASSERT_TRUE(MarkExportFolder(root / "linux", "linux", &error)) << error;
  EXPECT_FALSE(PrepareExportFolder(root / "linux", "web", &error));
  EXPECT_TRUE(fs::exists(game / "scene" / "default.scene.json")) << "a refused OUT is left as it was";
  EXPECT_EQ(ExportWeb(game, game, engine.string()), 2);

  // The game: an icon that is not there; no script at all
  const fs::path scene = game / "scene" / "default.scene.json";
  json j = json::parse(Read(scene));
  j["icon"] = "Icons/none";
  Write(scene, j.dump());
  ExportGame checked;
  EXPECT_FALSE(CheckGameForExport(game, checked, &error));
  EXPECT_NE(error.find("[missing-picture]"), std::string::npos) << error;
  EXPECT_NE(error.find("/icon: the picture \"Icons/none\""), std::string::npos) << error;
  // The missing icon has to go first, or the check would still have a finding other than the
  // missing script.
  j.erase("icon");
  Write(scene, j.dump());
  fs::remove(game / "resources" / "Tovalen_AllRoutes.txt");
  ExportGame noScript;
  EXPECT_FALSE(CheckGameForExport(game, noScript, &error));
  EXPECT_NE(error.find("[no-script]"), std::string::npos) << error;
  EXPECT_EQ(ExportWeb(game, root / "web", engine.string()), 1);
  EXPECT_FALSE(fs::exists(root / "web")) << "nothing is written for a game that cannot play";
}

TEST_F(ExportTest, WindowsExportIsTheProgramNamedAfterTheGameWithItsIconIcuDataAndTheGame) {
  // A stand-in for the Windows program: a program file that never runs, ICU's data beside it
  const fs::path program = root / "windows" / "tovalen.exe";
  // Both libraries belong to Windows: neither lies beside the program, and the export must succeed
  // all the same.
  Write(program, test::SmallPeImage({"KERNEL32.dll", "USER32.dll"}));
  Write(root / "windows" / "icudt72l.dat", "icu data");
  std::string error;
  std::vector<PeResource> manifest = {{{false, PeManifestType, {}}, {false, 1, {}}, 1033, 0, "<assembly/>"}};
  std::string image = Read(program);
  ASSERT_TRUE(WritePeResources(image, manifest, &error)) << error;
  Write(program, image);

  const fs::path out = root / "win";
  WriteTranslation();
  ASSERT_EQ(ExportWindows(game, out, program.string()), 0);
  const fs::path exe = out / "港口来信.exe";
  ASSERT_TRUE(fs::exists(exe));
  EXPECT_EQ(Read(out / "icudt72l.dat"), "icu data");
  EXPECT_TRUE(fs::exists(out / "game" / "scene" / "default.scene.json"));
  EXPECT_EQ(Read(out / "game" / "translations" / "en.po"), Read(game / "translations" / "en.po"));
  EXPECT_FALSE(fs::exists(out / "game" / "translations" / "English.po")) << "no language tag: no translation";
  std::vector<PeResource> resources;
  ASSERT_TRUE(ReadPeResources(Read(exe), &resources, &error)) << error;
  EXPECT_EQ(PeIconSides(resources), (std::vector<int>{16, 24, 32, 48, 64, 256}));
  const std::string exported = Read(exe);
  // Offset 68 of the optional header is the subsystem: 2 is a windowed program, 3 a console one.
  EXPECT_EQ(test::PeGet(exported, test::PeOptional + 68, 2), 2u) << "a windowed program: no console window";
  int pngs = 0;
  for (const PeResource& r : resources) {
    // A PNG file has these letters at bytes 1 to 3, after its first signature byte; icon pictures
    // in another format are passed over.
    if (r.type.id != PeIconType || r.data.compare(1, 3, "PNG") != 0) continue;
    // SDL reads straight from r.data without copying it, so the resource must outlive the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(r.data.data(), static_cast<int>(r.data.size()));
    auto header = tv::ReadPictureHeader(rw);
    SDL_RWclose(rw);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 256) << "only the large picture is a PNG";
    ++pngs;
  }
  EXPECT_EQ(pngs, 1);
  // The zip beside it holds the same files under the folder's name (read by Python's zipfile)
  const std::string check = "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                            "assert z.testzip() is None; n = z.namelist(); "
                            "assert 'win/港口来信.exe' in n and 'win/game/scene/default.scene.json' in n, n; "
                            "assert z.read('win/icudt72l.dat') == b'icu data'\" " + (root / "win.zip").string();
  // A failed assert makes Python exit with a nonzero status, which std::system passes on.
  EXPECT_EQ(std::system(check.c_str()), 0);

  // Again into the same folder, with a DLL the program needs beside it and one missing
  image = Read(program);
  // This program imports a library that Windows doesn't bring along, so the export has to find it
  // beside the program or fail.
  Write(program, test::SmallPeImage({"KERNEL32.dll", "libfoo.dll"}));
  EXPECT_EQ(ExportWindows(game, out, program.string()), 1) << "libfoo.dll is not beside the program";
  Write(root / "windows" / "libfoo.dll", "a library");
  std::string withDll = Read(program);
  ASSERT_TRUE(WritePeResources(withDll, manifest, &error)) << error;
  Write(program, withDll);
  // OUT still holds the first export, which is accepted and replaced because it is of the same
  // kind.
  ASSERT_EQ(ExportWindows(game, out, program.string()), 0);
  EXPECT_EQ(Read(out / "libfoo.dll"), "a library");
  EXPECT_EQ(ExportWindows(game, root / "none", (root / "missing.exe").string()), 2);
  EXPECT_FALSE(fs::exists(root / "none"));
}

// Forbidden characters and the spaces around them shrink to one space, and dots and spaces at the
// ends go: "  ..A <b>|c.  " becomes "A b c". Device names get an underscore, in any case and even
// with an extension. A title with nothing left falls back to the folder's name, and that in turn
// to "game".
TEST(ExportedProgramName, IsTheTitleAsAFileNameWindowsKeeps) {
  const struct {
    const char* title;
    const char* folder;
    std::string name;
  } cases[] = {
      {"春日来信: 第一部?", "g", "春日来信 第一部"},
      {"  ..A <b>|c.  ", "g", "A b c"},
      {"CON", "g", "CON_"},
      {"nul.txt", "g", "nul.txt_"},
      {"", "my game", "my game"},
      {"***", "草稿", "草稿"},
      {"", "", "g"},  // "g/": the folder above
      {"?", "..", "game"},
  };
  for (const auto& c : cases) {
    // An empty folder stands for a path ending in a slash, whose last component is empty, so the
    // name must come from the folder above.
    const fs::path dir = std::string(c.folder).empty() ? fs::path("/tmp/g/") : fs::path("/tmp") / c.folder;
    EXPECT_EQ(ExportedProgramName(c.title, dir), c.name) << c.title;
  }
  const std::string longTitle = [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "长";
    return s;
  }();
  // Each of the 60 characters takes 3 bytes in UTF-8, so 78 bytes are exactly 26 of them.
  EXPECT_EQ(ExportedProgramName(longTitle, "g"), longTitle.substr(0, 78)) << "cut at whole characters";
}

}  // namespace
}  // namespace tovalen::app
