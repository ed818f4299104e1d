/*
 * Edits a Windows program held in memory as a string: its resources, subsystem and checksum, and
 * lists the DLLs it imports. ReadLayout checks the headers and finds their fields before anything
 * else is read. Resources travel as a flat list: ReadPeResources fills it from the tree, SetPeIcon
 * changes it, and WritePeResources builds a new tree and shifts whatever lies behind it.
 * PeIconSides looks at such a list to confirm the icon. Both functions that change the image renew
 * the checksum as their last step.
 */
#include "app/export/pe_image.hpp"

#include <algorithm>
#include <map>
#include <optional>

namespace tovalen::app {

namespace {

// Positions in the optional header's table of data directories.
constexpr std::uint32_t ImportDirectory = 1, ResourceDirectory = 2, SecurityDirectory = 4, DebugDirectory = 6;
constexpr std::uint32_t Discardable = 0x02000000, InitializedData = 0x00000040;

// Little-endian: the bytes 34 12 read as 0x1234. The range is not checked here, so callers must
// know that at + bytes lies inside b. The cast to unsigned char keeps bytes from 0x80 up from
// being sign-extended.
std::uint32_t Get(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// Overwrites bytes that already exist and keeps only the low ones: 0x12345 put into 2 bytes is
// stored as 45 23.
void Put(std::string& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
}

void Append(std::string& b, std::uint32_t v, int bytes) {
  b.append(static_cast<std::size_t>(bytes), '\0');
  Put(b, b.size() - static_cast<std::size_t>(bytes), v, bytes);
}

// Rounds up to a multiple: 0x201 to 0x200 gives 0x400, and 0x200 stays. An alignment of 0 returns
// v unchanged.
std::uint32_t AlignUp(std::uint32_t v, std::uint32_t to) { return to ? (v + to - 1) / to * to : v; }

struct Section {
  std::size_t header = 0;  // where its header is in the file
  std::string name;
  // Virtual values describe the section in memory, raw ones its bytes in the file. The two sizes
  // may differ: file padding makes rawSize larger, a zero-filled tail makes virtualSize larger.
  std::uint32_t virtualSize = 0, virtualAddress = 0, rawSize = 0, rawPointer = 0, characteristics = 0;
};

// Where the headers' fields are
struct Layout {
  std::size_t coff = 0, optional = 0, dataDirectories = 0;
  std::uint32_t directoryCount = 0, sectionAlignment = 0, fileAlignment = 0;
  std::vector<Section> sections;

  // An entry is 8 bytes, address then size. Callers first check that i is below directoryCount.
  std::size_t Directory(std::uint32_t i) const { return dataDirectories + 8 * i; }
  // Takes the larger of the two sizes, so a match does not prove that the file has bytes for the
  // address. The pointer leads into sections and is valid only as long as this Layout.
  const Section* Holding(std::uint32_t rva) const {
    for (const Section& s : sections) {
      if (rva >= s.virtualAddress && rva < s.virtualAddress + std::max(s.virtualSize, s.rawSize)) return &s;
    }
    return nullptr;
  }
};

// Each check comes before the reads that depend on it. Sections are appended, so l must be a fresh
// Layout.
bool ReadLayout(const std::string& image, Layout* l, std::string* error) {
  auto bad = [&](const std::string& why) {
    *error = "not a Windows program file: " + why;
    return false;
  };
  if (image.size() < 0x40 || image.compare(0, 2, "MZ") != 0) return bad("no MZ header");
  const std::size_t pe = Get(image, 0x3C, 4);
  // 24 bytes are the 4-byte signature and the 20-byte COFF header. Subtracting from the size,
  // after checking that pe is not beyond it, avoids a sum that could overflow.
  if (pe > image.size() || image.size() - pe < 24 || image.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
    return bad("no PE header");
  }
  l->coff = pe + 4;
  l->optional = l->coff + 20;
  const std::size_t optionalSize = Get(image, l->coff + 16, 2), sectionCount = Get(image, l->coff + 2, 2);
  if (image.size() - l->optional < optionalSize || optionalSize < 2) return bad("a cut optional header");
  const std::uint32_t magic = Get(image, l->optional, 2);
  std::size_t directories = 0;
  // 0x20B marks the 64-bit format, whose wider fields push the directories 16 bytes further than
  // in the 32-bit one. The other optional header fields used in this code (offsets 32, 36, 56, 64
  // and 68) are at the same place in both, and the size check below covers them.
  if (magic == 0x20B) {
    directories = 112;
  } else if (magic == 0x10B) {
    directories = 96;
  } else {
    return bad("an unknown optional header");
  }
  if (optionalSize < directories) return bad("a cut optional header");
  l->dataDirectories = l->optional + directories;
  // The header's own count is capped by the room it has: 240 bytes in the 64-bit format leave (240
  // - 112) / 8 = 16 entries.
  l->directoryCount = std::min<std::uint32_t>(Get(image, l->dataDirectories - 4, 4),
                                              static_cast<std::uint32_t>((optionalSize - directories) / 8));
  l->sectionAlignment = Get(image, l->optional + 32, 4);
  l->fileAlignment = Get(image, l->optional + 36, 4);
  const std::size_t table = l->optional + optionalSize;
  if (table + 40 * sectionCount > image.size()) return bad("a cut section table");
  for (std::size_t i = 0; i < sectionCount; ++i) {
    Section s;
    s.header = table + 40 * i;
    s.name = image.substr(s.header, 8);
    // A name of 8 characters fills the field and has no terminating zero.
    s.name.resize(s.name.find('\0') == std::string::npos ? 8 : s.name.find('\0'));
    s.virtualSize = Get(image, s.header + 8, 4);
    s.virtualAddress = Get(image, s.header + 12, 4);
    s.rawSize = Get(image, s.header + 16, 4);
    s.rawPointer = Get(image, s.header + 20, 4);
    s.characteristics = Get(image, s.header + 36, 4);
    // Later code slices the file by these two values, so they must stay within it.
    if (s.rawPointer > image.size() || image.size() - s.rawPointer < s.rawSize) return bad("a section beyond the file's end");
    l->sections.push_back(s);
  }
  return true;
}

// The resource section: where the resource directory starts
const Section* ResourceSection(const std::string& image, const Layout& l, std::string* error) {
  if (l.directoryCount <= ResourceDirectory || Get(image, l.Directory(ResourceDirectory), 4) == 0) {
    *error = "the program has no resources";
    return nullptr;
  }
  const std::uint32_t rva = Get(image, l.Directory(ResourceDirectory), 4);
  for (const Section& s : l.sections) {
    // The directory must begin the section, because offsets in the tree count from the directory's
    // start and WritePeResources replaces the section as a whole.
    if (s.virtualAddress == rva) return &s;
  }
  *error = "the program's resources do not start a section of their own";
  return nullptr;
}

// The resource tree, three levels deep: type, name, language
struct TreeReader {
  const std::string& image;
  const Section& section;
  std::vector<PeResource>* out;
  std::string* error;

  bool Fail(const std::string& why) {
    *error = "the program's resources are damaged: " + why;
    return false;
  }
  // Written as a subtraction because offset + size could wrap: 0xFFFFFFF0 + 0x20 is 0x10 in 32
  // bits and would pass a plain comparison.
  bool Inside(std::uint32_t offset, std::uint32_t size) const {
    return offset <= section.rawSize && section.rawSize - offset >= size;
  }
  // Offsets count from the start of the section; callers check them with Inside first.
  std::uint32_t At(std::uint32_t offset, int bytes) const { return Get(image, section.rawPointer + offset, bytes); }

  // The top bit tells the two kinds apart. 0x00000003 is the number 3; 0x80000120 points to offset
  // 0x120, where a 2-byte length is followed by that many UTF-16 units from 0x122.
  bool Key(std::uint32_t field, PeResourceKey* key) {
    key->named = field & 0x80000000u;
    if (!key->named) {
      key->id = static_cast<std::uint16_t>(field);
      return true;
    }
    const std::uint32_t at = field & 0x7FFFFFFFu;
    if (!Inside(at, 2) || !Inside(at + 2, 2 * At(at, 2))) return Fail("a name beyond the section");
    for (std::uint32_t i = 0, n = At(at, 2); i < n; ++i) key->name += static_cast<char16_t>(At(at + 2 + 2 * i, 2));
    return true;
  }

  // Walks depth first and takes resource by value, so each branch carries its own type and name
  // down to the leaf, where the finished entry is added to out.
  bool Directory(std::uint32_t offset, int level, PeResource resource) {
    if (!Inside(offset, 16)) return Fail("a directory beyond the section");
    // Entries with names and entries with numbers are counted separately but stored in one run.
    const std::uint32_t count = At(offset + 12, 2) + At(offset + 14, 2);
    if (!Inside(offset + 16, 8 * count)) return Fail("a directory beyond the section");
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t entry = offset + 16 + 8 * i, target = At(entry + 4, 4);
      PeResourceKey key;
      if (!Key(At(entry, 4), &key)) return false;
      if (level == 0) resource.type = key;
      if (level == 1) resource.name = key;
      if (level == 2) resource.language = key.id;
      const bool subdirectory = target & 0x80000000u;
      if (subdirectory != (level < 2)) return Fail("a tree that is not three levels deep");
      if (subdirectory) {
        // Children must lie behind their parent, so the walk only moves forward. BuildTree adds a
        // parent before its children and so meets this rule.
        if ((target & 0x7FFFFFFFu) <= offset) return Fail("a directory that loops");
        if (!Directory(target & 0x7FFFFFFFu, level + 1, resource)) return false;
        continue;
      }
      if (!Inside(target, 16)) return Fail("a data entry beyond the section");
      // Unlike the tree's other references this is a memory address, not a section offset: with
      // the section at 0x5000, 0x5120 means offset 0x120.
      const std::uint32_t rva = At(target, 4), size = At(target + 4, 4);
      if (rva < section.virtualAddress || !Inside(rva - section.virtualAddress, size)) {
        return Fail("data beyond the section");
      }
      resource.codePage = At(target + 8, 4);
      resource.data = image.substr(section.rawPointer + (rva - section.virtualAddress), size);
      out->push_back(resource);
    }
    return true;
  }
};

// Directory entries must be sorted this way because Windows searches them by order. Names compare
// by UTF-16 unit, so case matters.
bool KeyLess(const PeResourceKey& a, const PeResourceKey& b) {
  if (a.named != b.named) return a.named;  // names come before numbers
  return a.named ? a.name < b.name : a.id < b.id;
}

// The section's bytes for the resources, placed at the section's address
std::string BuildTree(std::vector<PeResource> resources, std::uint32_t sectionRva) {
  // Sorting puts equal types and equal names side by side, so the loop below finds a new group by
  // comparing with the previous resource alone.
  std::stable_sort(resources.begin(), resources.end(), [](const PeResource& a, const PeResource& b) {
    if (!(a.type == b.type)) return KeyLess(a.type, b.type);
    if (!(a.name == b.name)) return KeyLess(a.name, b.name);
    return a.language < b.language;
  });
  // The directories: the root, one per type, one per type and name
  struct Dir {
    int level = 0;                                                // 2: its entries are languages
    std::vector<std::pair<PeResourceKey, std::size_t>> entries;  // key, child directory or resource index
    std::uint32_t offset = 0;
  };
  std::vector<Dir> dirs(1);
  // Icons 1 and 2 (type 3) and group 1 (type 14) in one language give six directories: root, type
  // 3, its names 1 and 2, type 14, its name 1. With eight entries in total they take 6 * 16 + 8 *
  // 8 = 160 bytes.
  for (std::size_t i = 0; i < resources.size(); ++i) {
    const PeResource& r = resources[i];
    const bool newType = i == 0 || !(resources[i - 1].type == r.type);
    const bool newName = newType || !(resources[i - 1].name == r.name);
    if (newType) {
      dirs[0].entries.push_back({r.type, dirs.size()});
      dirs.push_back({1, {}, 0});
    }
    Dir& type = dirs[dirs[0].entries.back().second];
    if (newName) {
      type.entries.push_back({r.name, dirs.size()});
      dirs.push_back({2, {}, 0});
    }
    // Reached again through the indexes, since the push_back above may have moved the directories
    // and left the reference type dangling.
    Dir& name = dirs[dirs[dirs[0].entries.back().second].entries.back().second];
    name.entries.push_back({PeResourceKey{false, r.language, {}}, i});
  }
  std::uint32_t size = 0;
  for (Dir& d : dirs) {
    d.offset = size;
    size += 16 + 8 * static_cast<std::uint32_t>(d.entries.size());
  }
  // The names' strings, then the data entries, then the data
  std::map<std::u16string, std::uint32_t> names;
  // A name used by several resources is stored once and shared. Each string takes a 2-byte length
  // and 2 bytes per unit, so the size must be aligned again afterwards.
  for (const PeResource& r : resources) {
    for (const PeResourceKey* k : {&r.type, &r.name}) {
      if (k->named && !names.contains(k->name)) {
        names[k->name] = size;
        size += 2 + 2 * static_cast<std::uint32_t>(k->name.size());
      }
    }
  }
  size = AlignUp(size, 8);
  const std::uint32_t dataEntries = size;
  size += 16 * static_cast<std::uint32_t>(resources.size());
  std::vector<std::uint32_t> dataAt;
  // Each block starts at a multiple of 8: with blocks of 5 and 10 bytes from offset 208, the
  // second starts at 216 and the section's content ends at 232.
  for (const PeResource& r : resources) {
    size = AlignUp(size, 8);
    dataAt.push_back(size);
    size += static_cast<std::uint32_t>(r.data.size());
  }
  std::string out(AlignUp(size, 8), '\0');
  auto keyField = [&](const PeResourceKey& k) { return k.named ? (0x80000000u | names[k.name]) : k.id; };
  for (std::size_t d = 0; d < dirs.size(); ++d) {
    const Dir& dir = dirs[d];
    std::uint32_t named = 0;
    for (const auto& e : dir.entries) named += e.first.named;
    Put(out, dir.offset + 12, named, 2);
    Put(out, dir.offset + 14, static_cast<std::uint32_t>(dir.entries.size()) - named, 2);
    for (std::size_t i = 0; i < dir.entries.size(); ++i) {
      const auto& [key, child] = dir.entries[i];
      const std::size_t entry = dir.offset + 16 + 8 * i;
      Put(out, entry, keyField(key), 4);
      // At the language level child is a resource's index and selects its 16-byte data entry;
      // above that it is a directory's index, and the top bit marks the target as a directory.
      Put(out, entry + 4, dir.level == 2 ? dataEntries + 16 * static_cast<std::uint32_t>(child) : (0x80000000u | dirs[child].offset), 4);
    }
  }
  for (const auto& [name, at] : names) {
    Put(out, at, static_cast<std::uint32_t>(name.size()), 2);
    for (std::size_t i = 0; i < name.size(); ++i) Put(out, at + 2 + 2 * i, name[i], 2);
  }
  for (std::size_t i = 0; i < resources.size(); ++i) {
    const std::size_t entry = dataEntries + 16 * i;
    // The data entry needs a memory address, so the tree is valid only for the section address it
    // was built with.
    Put(out, entry, sectionRva + dataAt[i], 4);
    Put(out, entry + 4, static_cast<std::uint32_t>(resources[i].data.size()), 4);
    Put(out, entry + 8, resources[i].codePage, 4);
    out.replace(dataAt[i], resources[i].data.size(), resources[i].data);
  }
  return out;
}

}  // namespace

// Damage found partway through the tree returns false with the resources read so far still in out.
bool ReadPeResources(const std::string& image, std::vector<PeResource>* out, std::string* error) {
  Layout l;
  if (!ReadLayout(image, &l, error)) return false;
  const Section* section = ResourceSection(image, l, error);
  if (!section) return false;
  out->clear();
  TreeReader reader{image, *section, out, error};
  return reader.Directory(0, 0, {});
}

// Old values are read from image and new ones written to out, which replaces image only at the
// end; on false the image is unchanged.
bool WritePeResources(std::string& image, const std::vector<PeResource>& resources, std::string* error) {
  Layout l;
  if (!ReadLayout(image, &l, error)) return false;
  const Section* found = ResourceSection(image, l, error);
  if (!found) return false;
  const Section rsrc = *found;
  // A signature covers the program's bytes, so writing new resources would invalidate it.
  if (l.directoryCount > SecurityDirectory && Get(image, l.Directory(SecurityDirectory) + 4, 4) != 0) {
    *error = "the program is signed; give an unsigned one and sign the exported program instead";
    return false;
  }
  if (l.sectionAlignment == 0 || l.fileAlignment == 0) {
    *error = "not a Windows program file: no section alignment";
    return false;
  }
  // What follows the resources in memory moves with them: only what holds no addresses of its own
  for (const Section& s : l.sections) {
    if (s.virtualAddress > rsrc.virtualAddress && s.name != ".reloc" && !(s.characteristics & Discardable)) {
      *error = "the program's section " + s.name + " follows its resources and cannot be moved";
      return false;
    }
  }
  const std::string tree = BuildTree(resources, rsrc.virtualAddress);
  const std::uint32_t newRaw = AlignUp(static_cast<std::uint32_t>(tree.size()), l.fileAlignment);
  // Signed, as the new tree may be smaller. With alignments 0x200 and 0x1000, a tree of 0x1234
  // bytes takes 0x1400 in the file and 0x2000 in memory. Replacing a section of raw size 0x600 and
  // virtual size 0x5A0, it moves what follows by 0xE00 in the file and 0x1000 in memory.
  const std::int64_t fileDelta = std::int64_t(newRaw) - rsrc.rawSize;
  const std::int64_t vaDelta = std::int64_t(AlignUp(static_cast<std::uint32_t>(tree.size()), l.sectionAlignment)) -
                               AlignUp(std::max(rsrc.virtualSize, 1u), l.sectionAlignment);
  const std::uint32_t rawEnd = rsrc.rawPointer + rsrc.rawSize, oldRsrcEnd = rsrc.virtualAddress + std::max(rsrc.virtualSize, 1u);
  // Only positions from the old section's end onward move. The cast back to 32 bits also gives the
  // right result for a negative shift.
  auto movedFile = [&](std::uint32_t offset) { return offset >= rawEnd ? std::uint32_t(offset + fileDelta) : offset; };
  auto movedRva = [&](std::uint32_t rva) { return rva >= oldRsrcEnd ? std::uint32_t(rva + vaDelta) : rva; };

  std::string out = image.substr(0, rsrc.rawPointer) + tree + std::string(newRaw - tree.size(), '\0') + image.substr(rawEnd);
  // The debug directory's entries name their data by address and by file offset
  if (l.directoryCount > DebugDirectory) {
    const std::uint32_t rva = Get(image, l.Directory(DebugDirectory), 4), size = Get(image, l.Directory(DebugDirectory) + 4, 4);
    if (const Section* s = rva ? l.Holding(rva) : nullptr) {
      // The place in the new file: the holding section's moved start plus the entry's unchanged
      // distance from it.
      std::size_t at = movedFile(s->rawPointer) + (rva - s->virtualAddress);
      for (std::uint32_t i = 0; i + 28 <= size && at + 28 <= out.size(); i += 28, at += 28) {
        // Each 28-byte entry has the data's address at 20 and its file offset at 24. Zero means
        // there is none and must stay zero.
        if (std::uint32_t a = Get(out, at + 20, 4)) Put(out, at + 20, movedRva(a), 4);
        if (std::uint32_t p = Get(out, at + 24, 4)) Put(out, at + 24, movedFile(p), 4);
      }
    }
  }
  for (const Section& s : l.sections) {
    if (s.header == rsrc.header) {
      // The virtual size is the tree's exact length, the raw size includes the padding.
      Put(out, s.header + 8, static_cast<std::uint32_t>(tree.size()), 4);
      Put(out, s.header + 16, newRaw, 4);
      continue;
    }
    // A section without file bytes may have a raw pointer of 0, which is left alone.
    if (s.rawPointer) Put(out, s.header + 20, movedFile(s.rawPointer), 4);
    if (s.virtualAddress > rsrc.virtualAddress) Put(out, s.header + 12, movedRva(s.virtualAddress), 4);
  }
  for (std::uint32_t i = 0; i < l.directoryCount; ++i) {
    // This directory holds a file offset rather than a memory address, and the check above has
    // made sure that it is empty.
    if (i == SecurityDirectory) continue;
    const std::uint32_t rva = Get(image, l.Directory(i), 4);
    if (i == ResourceDirectory) {
      Put(out, l.Directory(i) + 4, static_cast<std::uint32_t>(tree.size()), 4);
    } else if (rva) {
      Put(out, l.Directory(i), movedRva(rva), 4);
    }
  }
  // The COFF symbol table, when present, is named by file offset and belongs to no section, so it
  // needs its own correction.
  const std::uint32_t symbols = Get(image, l.coff + 8, 4);
  if (symbols) Put(out, l.coff + 8, movedFile(symbols), 4);
  // The size of the whole image in memory changes by the same amount as the addresses behind the
  // resources.
  Put(out, l.optional + 56, static_cast<std::uint32_t>(Get(image, l.optional + 56, 4) + vaDelta), 4);
  if (rsrc.characteristics & InitializedData) {
    Put(out, l.optional + 8, static_cast<std::uint32_t>(Get(image, l.optional + 8, 4) + fileDelta), 4);
  }
  // Comes last because the sum covers all the fields changed above.
  Put(out, l.optional + 64, PeChecksum(out), 4);
  image = std::move(out);
  return true;
}

// Replaces all icons and icon groups with one group numbered 1 and pictures numbered from 1,
// leaving other resources alone. They take the manifest's language, or 0 when there is no
// manifest. The order of the list does not matter, since BuildTree sorts it.
void SetPeIcon(std::vector<PeResource>& resources, const std::vector<IconPicture>& pictures) {
  std::uint16_t language = 0;
  for (const PeResource& r : resources) {
    if (!r.type.named && r.type.id == PeManifestType) language = r.language;
  }
  std::erase_if(resources, [](const PeResource& r) {
    return !r.type.named && (r.type.id == PeIconType || r.type.id == PeIconGroupType);
  });
  PeResource group{{false, PeIconGroupType, {}}, {false, 1, {}}, language, 0, {}};
  Append(group.data, 0, 2);
  Append(group.data, 1, 2);  // an icon (2 would be a cursor)
  Append(group.data, static_cast<std::uint32_t>(pictures.size()), 2);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const IconPicture& p = pictures[i];
    const std::uint32_t side = p.side >= 256 ? 0 : static_cast<std::uint32_t>(p.side);  // 0 means 256
    Append(group.data, side, 1);
    Append(group.data, side, 1);
    Append(group.data, 0, 2);   // no palette, reserved
    Append(group.data, 1, 2);   // planes
    Append(group.data, 32, 2);  // bits per pixel
    Append(group.data, static_cast<std::uint32_t>(p.data.size()), 4);
    // This number ties the group's entry to the icon resource added below; PeIconSides follows it
    // back.
    Append(group.data, static_cast<std::uint32_t>(i + 1), 2);
    resources.push_back({{false, PeIconType, {}}, {false, static_cast<std::uint16_t>(i + 1), {}}, language, 0, p.data});
  }
  resources.push_back(std::move(group));
}

// Reads the group that comes first in directory order and returns its sides in stored order. The
// result is empty if the group is missing or cut short, or if one of its pictures is absent or has
// another size than the entry states, so a caller can compare it with the sides it expects.
std::vector<int> PeIconSides(const std::vector<PeResource>& resources) {
  const PeResource* group = nullptr;
  for (const PeResource& r : resources) {
    if (!r.type.named && r.type.id == PeIconGroupType && (!group || KeyLess(r.name, group->name))) group = &r;
  }
  std::vector<int> sides;
  if (!group || group->data.size() < 6) return sides;
  const std::uint32_t count = Get(group->data, 4, 2);
  // A 6-byte header and 14 bytes per picture: seven pictures need 104 bytes.
  if (group->data.size() < 6 + 14 * std::size_t(count)) return {};
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 14 * std::size_t(i);
    const std::uint16_t id = static_cast<std::uint16_t>(Get(group->data, entry + 12, 2));
    const std::uint32_t bytes = Get(group->data, entry + 8, 4);
    const bool present = std::any_of(resources.begin(), resources.end(), [&](const PeResource& r) {
      return !r.type.named && r.type.id == PeIconType && !r.name.named && r.name.id == id && r.data.size() == bytes;
    });
    if (!present) return {};
    const int side = static_cast<int>(Get(group->data, entry, 1));
    sides.push_back(side == 0 ? 256 : side);
  }
  return sides;
}

// A program without an import directory is a success with an empty list. Names are returned with
// the case they have in the file.
bool PeImportedLibraries(const std::string& image, std::vector<std::string>* out, std::string* error) {
  Layout l;
  if (!ReadLayout(image, &l, error)) return false;
  out->clear();
  if (l.directoryCount <= ImportDirectory) return true;
  // The file offset of an address, when a section's file bytes hold it
  auto offset = [&](std::uint32_t rva) -> std::optional<std::size_t> {
    const Section* s = l.Holding(rva);
    // Past rawSize a section is only zero-filled memory. With the section at 0x3000, rawSize 0x200
    // and rawPointer 0x800, address 0x3010 is at file offset 0x810, while 0x3250 has none.
    if (!s || rva - s->virtualAddress >= s->rawSize) return std::nullopt;
    return s->rawPointer + std::size_t(rva - s->virtualAddress);
  };
  const std::uint32_t rva = Get(image, l.Directory(ImportDirectory), 4);
  if (rva == 0) return true;
  // Descriptors of 20 bytes, the last one all zero; the fourth field names the DLL
  for (std::uint32_t at = rva;; at += 20) {
    const auto descriptor = offset(at);
    if (!descriptor || *descriptor + 20 > image.size()) {
      *error = "the program's import table is damaged";
      return false;
    }
    const std::uint32_t name = Get(image, *descriptor + 12, 4);
    // A zero name field is enough to recognise the closing descriptor. A table without one ends in
    // the error above once the addresses leave the section's file bytes.
    if (name == 0) return true;
    const auto text = offset(name);
    const std::size_t end = text ? image.find('\0', *text) : std::string::npos;
    if (end == std::string::npos) {
      *error = "the program's import table is damaged";
      return false;
    }
    out->push_back(image.substr(*text, end - *text));
  }
}

bool SetPeWindowedSubsystem(std::string& image, std::string* error) {
  Layout l;
  if (!ReadLayout(image, &l, error)) return false;
  // The field must change before the checksum is taken, as the sum includes it.
  Put(image, l.optional + 68, 2, 2);  // IMAGE_SUBSYSTEM_WINDOWS_GUI
  Put(image, l.optional + 64, PeChecksum(image), 4);
  return true;
}

// Adds the file up as 16-bit words, folding each carry back in (0xFFFF + 2 becomes 2), then adds
// the file's length. If the headers cannot be read, no field is left out.
std::uint32_t PeChecksum(const std::string& image) {
  Layout l;
  std::string ignored;
  const std::optional<std::size_t> field =
      ReadLayout(image, &l, &ignored) ? std::optional<std::size_t>(l.optional + 64) : std::nullopt;
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < image.size(); i += 2) {
    // Both halves of the stored checksum are skipped, so the result does not depend on the old
    // value and can be computed before or after writing it.
    if (field && (i == *field || i == *field + 2)) continue;
    // In a file of odd length the last byte counts as a word of its own.
    sum += Get(image, i, i + 1 < image.size() ? 2 : 1);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + image.size());
}

}  // namespace tovalen::app
