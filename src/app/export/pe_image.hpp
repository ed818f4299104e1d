// A Windows program file (PE32 or PE32+) as an export changes it without a Windows
// toolchain: its resources read and written in place (the game's icon), its subsystem,
// the libraries (DLLs) it imports.
//
//   std::vector<PeResource> resources;
//   if (!ReadPeResources(image, &resources, &error)) fail(error);
//   SetPeIcon(resources, icons);
//   if (!WritePeResources(image, resources, &error)) fail(error);
//
// Writing rebuilds the whole resource section (every resource kept, in the order Windows
// looks them up); when it grows or shrinks, the sections after it (only the base
// relocations and discardable debug sections may follow it) move with it, and the headers
// (section sizes, image size, data directories, checksum) follow. A signed program is
// refused: its signature would no longer hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tovalen::app {

// A resource type or name: a number or a string
struct PeResourceKey {
  bool named = false;
  std::uint16_t id = 0;
  std::u16string name;
  friend bool operator==(const PeResourceKey&, const PeResourceKey&) = default;
};

struct PeResource {
  PeResourceKey type;
  PeResourceKey name;
  std::uint16_t language = 0;
  std::uint32_t codePage = 0;
  std::string data;
};

inline constexpr std::uint16_t PeIconType = 3;        // RT_ICON
inline constexpr std::uint16_t PeIconGroupType = 14;  // RT_GROUP_ICON
inline constexpr std::uint16_t PeManifestType = 24;   // RT_MANIFEST

// One picture of an icon: a PNG (any side; Windows reads PNG icons since Vista) or a
// device-independent bitmap with its mask, as in an .ico file
struct IconPicture {
  int side = 0;
  std::string data;
};

bool ReadPeResources(const std::string& image, std::vector<PeResource>* out, std::string* error);
bool WritePeResources(std::string& image, const std::vector<PeResource>& resources, std::string* error);

// The program's icon: every icon and icon group is replaced by one group (id 1) of these
// pictures (ids 1..n), which Explorer shows and the window takes as its own
void SetPeIcon(std::vector<PeResource>& resources, const std::vector<IconPicture>& pictures);
// The sides of the pictures of the icon group with the lowest id; empty when there is none
// or it names pictures that are missing
std::vector<int> PeIconSides(const std::vector<PeResource>& resources);

// The names of the DLLs the program imports, as its import table gives them
bool PeImportedLibraries(const std::string& image, std::vector<std::string>* out, std::string* error);

// Marks the program as a windowed one: started from Explorer it opens no console window
bool SetPeWindowedSubsystem(std::string& image, std::string* error);

// The PE checksum of the image (the field itself counted as zero)
std::uint32_t PeChecksum(const std::string& image);

}  // namespace tovalen::app
