/*
 * Searches a font file's table directory for one tag, seeking from the header to record after
 * record and stopping at the first match. Null means the bytes could not be read as such a
 * directory; false means the directory was read to its end without a match.
 */
#include "engine/backend/sdl/fonts/font_tables.hpp"
#include "engine/platform/file_read.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tv {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool ReadAt(std::FILE* f, long offset, unsigned char* out, std::size_t n) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

std::uint32_t U32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

bool IsSfntVersion(std::uint32_t v) {
  return v == 0x00010000 || v == 0x4F54544F /* OTTO */ || v == 0x74727565 /* true */;
}

}  // namespace

std::optional<bool> SfntHasTable(const std::string& file, int faceIndex, const char (&tag)[5]) {
  std::unique_ptr<std::FILE, FileCloser> f(OpenFile(Utf8Path(file), "rb"));
  if (!f || faceIndex < 0) return std::nullopt;
  unsigned char head[12];
  if (!ReadAt(f.get(), 0, head, sizeof head)) return std::nullopt;
  long directory = 0;
  if (std::memcmp(head, "ttcf", 4) == 0) {
    // A collection: the face's table directory is at its offset
    std::uint32_t faces = U32(head + 8);
    // Checked before the seek: an index past the count would take unrelated bytes for an offset.
    if (static_cast<std::uint32_t>(faceIndex) >= faces) return std::nullopt;
    unsigned char offset[4];
    // The 4-byte offsets follow a 12-byte header, so face 2 has its offset at byte 20.
    if (!ReadAt(f.get(), 12 + 4L * faceIndex, offset, 4)) return std::nullopt;
    directory = static_cast<long>(U32(offset));
    // Overwrites the collection's header, so the version and table count below are the face's own.
    if (!ReadAt(f.get(), directory, head, sizeof head)) return std::nullopt;
  } else if (faceIndex != 0) {
    return std::nullopt;
  }
  if (!IsSfntVersion(U32(head))) return std::nullopt;
  std::uint16_t tables = U16(head + 4);
  for (std::uint16_t i = 0; i < tables; ++i) {
    unsigned char record[16];
    // Records of 16 bytes, each starting with its tag, follow the face's 12-byte header.
    if (!ReadAt(f.get(), directory + 12 + 16L * i, record, sizeof record)) return std::nullopt;
    if (std::memcmp(record, tag, 4) == 0) return true;
  }
  return false;
}

}  // namespace tv
