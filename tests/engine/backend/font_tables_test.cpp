/*
 * Checks SfntHasTable, which tells from a font file's table directory whether a face has a given
 * table. The first test builds tiny font files in memory from directories alone, writes them to a
 * temporary folder and compares the answers with a table of cases. The answer has three states:
 * present, absent, or nullopt when the file cannot tell. The second test asks the same of two
 * installed fonts found through fontconfig.
 */
#include "engine/backend/sdl/fonts/font_tables.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/desktop/fontconfig_resolver.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;

// A table directory: sfnt version 1.0 and the given tags (offsets and lengths unused)
std::string Sfnt(std::initializer_list<const char*> tags) {
  auto u16 = [](int v) { return std::string{char(v >> 8), char(v & 0xff)}; };
  // The explicit length 4 keeps the version's zero bytes, which would otherwise end the literal at
  // once. Version, table count and six zero bytes make a 12-byte header.
  std::string s = std::string("\0\1\0\0", 4) + u16(int(tags.size())) + std::string(6, '\0');
  // Each record takes 16 bytes, the tag and 12 zeros, so three tags give 12 + 48 = 60 bytes.
  for (const char* tag : tags) s += std::string(tag, 4) + std::string(12, '\0');
  return s;
}

// A collection of the given faces, each directory placed after the header
std::string Collection(const std::vector<std::string>& faces) {
  auto u32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  std::string head = "ttcf" + u32(0x00010000) + u32(std::uint32_t(faces.size()));
  // Offsets count from the start of the file, so the first face begins after the 12-byte header
  // and one 4-byte offset per face. With two faces that is 20; a 44-byte first face puts the
  // second at 64. It is computed before the loop because head grows there.
  std::uint32_t offset = std::uint32_t(head.size() + 4 * faces.size());
  std::string body;
  for (const std::string& f : faces) {
    head += u32(offset + std::uint32_t(body.size()));
    body += f;
  }
  return head + body;
}

TEST(FontTables, FindsATableInAFaceOrACollectionsFace) {
  fs::path dir = fs::temp_directory_path() / ("tovalen_font_tables_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto write = [&](const char* name, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // path is used.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  // The 60 bytes matter to the cut case: its first 30 hold the header, the GPOS record and two
  // bytes of the next, while the count still promises three tables.
  std::string kerned = Sfnt({"GPOS", "cmap", "kern"});
  std::string plain = Sfnt({"GPOS", "cmap"});
  struct Case {
    std::string file;
    int face;
    std::optional<bool> kern;
  } cases[] = {
      {write("kerned.ttf", kerned), 0, true},
      {write("plain.ttf", plain), 0, false},
      {write("pair.ttc", Collection({plain, kerned})), 0, false},
      {write("pair2.ttc", Collection({plain, kerned})), 1, true},
      // Not knowable: the caller must assume a table may be there
      {write("pair3.ttc", Collection({plain, kerned})), 2, std::nullopt},
      {write("plain2.ttf", plain), 1, std::nullopt},
      {write("cut.ttf", kerned.substr(0, 30)), 0, std::nullopt},
      {write("bitmap.pcf", "\1fcp" + std::string(40, '\0')), 0, std::nullopt},
      {(dir / "missing.ttf").string(), 0, std::nullopt},
  };
  // Comparing optionals keeps nullopt apart from false, so "cannot tell" does not pass for
  // "absent".
  for (const Case& c : cases) EXPECT_EQ(SfntHasTable(c.file, c.face, "kern"), c.kern) << c.file << "#" << c.face;
  fs::remove_all(dir);
}

// The set-up script installs both: DejaVu Sans kerns Latin pairs, WenQuanYi has no table
TEST(FontTables, InstalledFaces) {
  FontConfigResolver resolver;
  FontFace dejavu = FontFace::Parse(resolver.ResolveFamily("DejaVu Sans"));
  FontFace wqy = FontFace::Parse(resolver.ResolveFamily("WenQuanYi Micro Hei"));
  ASSERT_TRUE(dejavu.valid() && wqy.valid());
  EXPECT_EQ(SfntHasTable(dejavu.file, dejavu.index, "kern"), true);
  EXPECT_EQ(SfntHasTable(wqy.file, wqy.index, "kern"), false);
  // Finding cmap in the same face shows that its directory was really searched when kern came back
  // false.
  EXPECT_EQ(SfntHasTable(wqy.file, wqy.index, "cmap"), true);
}

}  // namespace
}  // namespace tv
