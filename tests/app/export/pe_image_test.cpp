// The Windows program's resources written in place: what moves, what is kept, what is refused
#include "app/export/pe_image.hpp"

#include <gtest/gtest.h>

#include "../../support/pe_fixture.hpp"

namespace tovalen::app {
namespace {

using test::PeGet;
using test::PePut;

struct Sections {
  std::uint32_t va, virtualSize, rawSize, raw;
};

// Reads section header i; each is 40 bytes. The address lies at offset 12, behind the virtual size
// at 8, so the reads follow the struct's order and not the header's.
Sections SectionAt(const std::string& image, std::size_t i) {
  const std::size_t h = test::PeSections + 40 * i;
  return {PeGet(image, h + 12, 4), PeGet(image, h + 8, 4), PeGet(image, h + 16, 4), PeGet(image, h + 20, 4)};
}

// The list isn't in directory order: the manifest comes before the named entry and the icon, so a
// round trip has to sort it.
std::vector<PeResource> SomeResources() {
  return {{{false, PeManifestType, {}}, {false, 1, {}}, 1033, 0, "<assembly/>"},
          {{true, 0, u"GAMEDATA"}, {true, 0, u"CONFIG"}, 0, 65001, "named"},
          {{false, PeIconType, {}}, {false, 7, {}}, 1033, 0, "an old icon"}};
}

TEST(PeImage, ResourcesRoundTripAndTheIconReplacesTheOldOne) {
  std::string image = test::SmallPeImage({"KERNEL32.dll"});
  std::string error;
  ASSERT_TRUE(WritePeResources(image, SomeResources(), &error)) << error;
  std::vector<PeResource> read;
  ASSERT_TRUE(ReadPeResources(image, &read, &error)) << error;
  ASSERT_EQ(read.size(), 3u);
  // Names come before numbers, numbers ascend: the order Windows searches
  EXPECT_EQ(read[0].type.name, u"GAMEDATA");
  EXPECT_EQ(read[0].name.name, u"CONFIG");
  EXPECT_EQ(read[0].codePage, 65001u);
  EXPECT_EQ(read[1].type.id, PeIconType);
  EXPECT_EQ(read[2].data, "<assembly/>");
  EXPECT_EQ(read[2].language, 1033);

  // What was read back goes in again with two pictures, so the icon with id 7 must give way while
  // the manifest survives a second pass.
  SetPeIcon(read, {{16, std::string(1100, 'a')}, {256, std::string(70000, 'p')}});
  ASSERT_TRUE(WritePeResources(image, read, &error)) << error;
  std::vector<PeResource> again;
  ASSERT_TRUE(ReadPeResources(image, &again, &error)) << error;
  EXPECT_EQ(PeIconSides(again), (std::vector<int>{16, 256}));
  int icons = 0;
  // Each picture of an icon is a resource of its own: sides 16 and 256 give two, and the old one
  // left behind would make three.
  for (const PeResource& r : again) icons += !r.type.named && r.type.id == PeIconType;
  EXPECT_EQ(icons, 2) << "the old icon is gone";
  EXPECT_EQ(again.back().type.id, PeManifestType);
  EXPECT_EQ(again.back().data, "<assembly/>");
  // The image passed in already holds the stored checksum, so PeChecksum has to leave that field
  // out of its sum to agree with it.
  EXPECT_EQ(PeGet(image, test::PeOptional + 64, 4), PeChecksum(image));
}

TEST(PeImage, WhatFollowsTheResourcesMovesWithThem) {
  const std::string before = test::SmallPeImage({"KERNEL32.dll"});
  std::string image = before;
  std::string error;
  std::vector<PeResource> resources = SomeResources();
  SetPeIcon(resources, {{256, std::string(3 * 4096 + 5, 'p')}});  // past a page: the section grows
  ASSERT_TRUE(WritePeResources(image, resources, &error)) << error;
  const Sections oldRsrc = SectionAt(before, 2), rsrc = SectionAt(image, 2);
  const Sections oldReloc = SectionAt(before, 3), reloc = SectionAt(image, 3), debug = SectionAt(image, 4);
  EXPECT_EQ(rsrc.va, oldRsrc.va);
  EXPECT_GT(rsrc.virtualSize, 3u * 4096);
  EXPECT_EQ(rsrc.rawSize % 0x200, 0u);
  // Memory moves in pages of 0x1000, the file in units of 0x200, so the two shifts are tracked
  // apart. The picture's 12293 bytes need a fourth page where one was enough, hence 0x3000.
  const std::uint32_t vaDelta = reloc.va - oldReloc.va, fileDelta = reloc.raw - oldReloc.raw;
  EXPECT_EQ(vaDelta, 0x3000u);
  EXPECT_EQ(fileDelta, rsrc.rawSize - oldRsrc.rawSize);
  EXPECT_EQ(image.substr(reloc.raw, reloc.virtualSize), before.substr(oldReloc.raw, oldReloc.virtualSize));
  EXPECT_EQ(debug.va, SectionAt(before, 4).va + vaDelta);
  // The headers: the relocations' directory, the image's size, the symbol table, the checksum
  EXPECT_EQ(PeGet(image, test::PeDirectories + 40, 4), reloc.va);
  // A directory entry is 8 bytes, address then size: entry 2, the resources, has its size at 20,
  // and entry 5, the relocations, its address at 40.
  EXPECT_EQ(PeGet(image, test::PeDirectories + 20, 4), rsrc.virtualSize);
  EXPECT_EQ(PeGet(image, test::PeOptional + 56, 4), PeGet(before, test::PeOptional + 56, 4) + vaDelta);
  // The symbol table pointer is a file offset, so it moves by fileDelta and not by vaDelta; the
  // text read behind it shows that the bytes moved too.
  const std::uint32_t symbols = PeGet(image, 0x4C, 4);
  EXPECT_EQ(symbols, PeGet(before, 0x4C, 4) + fileDelta);
  EXPECT_EQ(image.substr(symbols + 4, 8), ".debug_x");
  EXPECT_EQ(PeGet(image, test::PeOptional + 64, 4), PeChecksum(image));
  // The code and its imports are where they were
  EXPECT_EQ(image.substr(0, oldRsrc.raw).substr(0x400), before.substr(0x400, oldRsrc.raw - 0x400));
  std::vector<std::string> imports;
  ASSERT_TRUE(PeImportedLibraries(image, &imports, &error)) << error;
  EXPECT_EQ(imports, std::vector<std::string>{"KERNEL32.dll"});

  // Shrinking back puts everything where it was
  ASSERT_TRUE(WritePeResources(image, {}, &error)) << error;
  // An empty list keeps the resource section, only smaller: the relocations are still section 3.
  EXPECT_EQ(SectionAt(image, 3).va, oldReloc.va);
  EXPECT_EQ(image.size(), before.size());
}

TEST(PeImage, WhatCannotBeWrittenSafelyIsRefused) {
  const std::vector<PeResource> none;
  struct Case {
    const char* what;
    std::string image;
    const char* says;
  };
  std::string signedImage = test::SmallPeImage({});
  // Directory entry 4 is the certificate table; an address and size there mark the file as signed.
  PePut(signedImage, test::PeDirectories + 32, 0x9000, 4);
  PePut(signedImage, test::PeDirectories + 36, 0x100, 4);
  std::string loop = test::SmallPeImage({});
  const std::uint32_t rsrcRaw = SectionAt(loop, 2).raw;
  PePut(loop, rsrcRaw + 14, 1, 2);                 // one entry
  PePut(loop, rsrcRaw + 20, 0x80000000u, 4);       // whose subdirectory is the root again
  std::string outside = test::SmallPeImage({});
  // A count of 32767 entries at 8 bytes each reaches far past the end of the section.
  PePut(outside, SectionAt(outside, 2).raw + 14, 0x7FFF, 2);
  std::string noResources = test::SmallPeImage({});
  PePut(noResources, test::PeDirectories + 16, 0, 4);
  const Case cases[] = {
      {"a signed program", signedImage, "signed"},
      {"a data section after the resources",
       test::SmallPeImage({}, {{".data2", 0xC0000040, "state"}}), "section .data2 follows its resources"},
      {"a directory that loops", loop, "loops"},
      {"entries past the section", outside, "beyond the section"},
      {"no resources", noResources, "no resources"},
      {"a cut file", test::SmallPeImage({}).substr(0, 0x300), "beyond the file's end"},
      {"not a program", std::string("MZ just text, long enough to hold a DOS header's fields") + std::string(40, '.'), "no PE header"},
  };
  for (const Case& c : cases) {
    std::string image = c.image, error;
    std::vector<PeResource> read;
    // Either step may refuse: writing runs only if reading succeeded, and error holds the words of
    // the step that failed.
    EXPECT_FALSE(ReadPeResources(image, &read, &error) && WritePeResources(image, none, &error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace tovalen::app
