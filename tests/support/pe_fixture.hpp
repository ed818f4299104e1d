// A small Windows program file (PE32+) laid out as MinGW's linker lays out ours: code,
// read-only data with the import table, the resources (an empty tree), the base
// relocations and a discardable debug section after them, and a COFF symbol table at the
// end of the file. It never runs; the export only edits it.
//
//   std::string image = tovalen::test::SmallPeImage({"KERNEL32.dll", "libfoo.dll"});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tovalen::test {

inline void PePut(std::string& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
}

inline std::uint32_t PeGet(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// Where the fixture's headers are
inline constexpr std::size_t PeOptional = 0x40 + 24, PeDirectories = PeOptional + 112, PeSections = PeOptional + 240;

struct PeFixtureSection {
  const char* name;
  std::uint32_t characteristics;
  std::string bytes;
};

inline std::string SmallPeImage(const std::vector<std::string>& imports,
                                const std::vector<PeFixtureSection>& extraAfterResources = {}) {
  // .rdata: the import descriptors (20 bytes each, a zero one last), then the names
  std::string rdata(20 * (imports.size() + 1), '\0');
  std::vector<std::size_t> names;
  for (const std::string& dll : imports) {
    names.push_back(rdata.size());
    rdata += dll + '\0';
  }
  std::vector<PeFixtureSection> sections = {
      {".text", 0x60000020, std::string(0x180, '\xCC')},
      {".rdata", 0x40000040, rdata},
      {".rsrc", 0xC0000040, std::string(16, '\0')},  // an empty root directory
      {".reloc", 0x42000040, std::string("\x00\x10\x00\x00\x0C\x00\x00\x00\x08\xA0\x10\xA0", 12)},
      {"/4", 0x42000040, std::string(0x90, 'd')}};
  sections.insert(sections.end() - 2, extraAfterResources.begin(), extraAfterResources.end());
  const std::uint32_t fileAlign = 0x200, sectionAlign = 0x1000;
  std::string image(0x400, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  PePut(image, 0x3C, 0x40, 4);
  image.replace(0x40, 4, std::string("PE\0\0", 4));
  PePut(image, 0x44, 0x8664, 2);
  PePut(image, 0x46, static_cast<std::uint32_t>(sections.size()), 2);
  PePut(image, 0x54, 240, 2);
  PePut(image, 0x56, 0x22, 2);
  PePut(image, PeOptional, 0x20B, 2);
  PePut(image, PeOptional + 32, sectionAlign, 4);
  PePut(image, PeOptional + 36, fileAlign, 4);
  PePut(image, PeOptional + 60, 0x400, 4);  // SizeOfHeaders
  PePut(image, PeOptional + 68, 3, 2);      // a console program
  PePut(image, PeOptional + 108, 16, 4);
  std::uint32_t rva = sectionAlign;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const PeFixtureSection& s = sections[i];
    const std::size_t header = PeSections + 40 * i;
    std::string name = s.name;
    name.resize(8, '\0');
    image.replace(header, 8, name);
    const std::uint32_t raw = static_cast<std::uint32_t>(image.size());
    std::string bytes = s.bytes;
    if (std::string(s.name) == ".rdata") {
      for (std::size_t d = 0; d < names.size(); ++d) PePut(bytes, 20 * d + 12, rva + static_cast<std::uint32_t>(names[d]), 4);
      PePut(image, PeDirectories + 8, rva, 4);
      PePut(image, PeDirectories + 12, static_cast<std::uint32_t>(20 * (imports.size() + 1)), 4);
    }
    if (std::string(s.name) == ".rsrc") {
      PePut(image, PeDirectories + 16, rva, 4);
      PePut(image, PeDirectories + 20, static_cast<std::uint32_t>(bytes.size()), 4);
    }
    if (std::string(s.name) == ".reloc") {
      PePut(bytes, 0, sectionAlign, 4);  // the block's page: the code's
      PePut(image, PeDirectories + 40, rva, 4);
      PePut(image, PeDirectories + 44, static_cast<std::uint32_t>(bytes.size()), 4);
    }
    PePut(image, header + 8, static_cast<std::uint32_t>(bytes.size()), 4);
    PePut(image, header + 12, rva, 4);
    bytes.resize((bytes.size() + fileAlign - 1) / fileAlign * fileAlign, '\0');
    PePut(image, header + 16, static_cast<std::uint32_t>(bytes.size()), 4);
    PePut(image, header + 20, raw, 4);
    PePut(image, header + 36, s.characteristics, 4);
    image += bytes;
    rva += (static_cast<std::uint32_t>(bytes.size()) + sectionAlign - 1) / sectionAlign * sectionAlign;
  }
  PePut(image, PeOptional + 56, rva, 4);  // SizeOfImage
  // The symbol table (none) and its string table, which names the debug section "/4"
  PePut(image, 0x4C, static_cast<std::uint32_t>(image.size()), 4);
  image += std::string("\x10\x00\x00\x00.debug_x\0\0\0\0", 16);
  return image;
}

}  // namespace tovalen::test
