/*
 * Packs the regular files under a folder into one zip, written front to back in a single pass.
 * ZipFolder lists and sorts the paths, then for each file writes a local header and its data while
 * collecting the matching directory record in memory; the collected directory and the end record
 * go out last. The running offset ties the two together, since each directory record points back
 * to its local header. A failure after the archive is opened leaves a partial file behind.
 */
#include "app/export/zip_archive.hpp"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <vector>

#include "app/export/export_folder.hpp"

namespace tovalen::app {

namespace {

// Sizes and offsets are 4-byte fields in the classic format, so this is the largest value they can
// hold.
constexpr std::uint64_t Limit = 0xFFFFFFFFull;
constexpr std::uint32_t Utf8Names = 0x0800;

// Low byte first, as zip stores numbers: 0x04034b50 in 4 bytes comes out as 50 4b 03 04, which
// starts with "PK".
void Append(std::string& b, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) b += static_cast<char>(v & 0xFF);
}

// Raw deflate (no zlib wrapper), as zip keeps it
bool Deflate(const std::string& in, std::string* out) {
  z_stream z{};
  // Negative window bits ask zlib for the raw stream, without its header and trailer.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // With the output sized to zlib's upper bound, a single Z_FINISH call can complete the stream;
  // the string is cut to the real length afterwards.
  out->resize(deflateBound(&z, static_cast<uLong>(in.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out->data());
  z.avail_out = static_cast<uInt>(out->size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out->resize(z.total_out);
  deflateEnd(&z);
  return done;
}

// The file's time as MS-DOS keeps it: local time, two-second steps, from 1980
std::uint32_t DosTime(const std::filesystem::path& file) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(file, ec);
  std::time_t t = ec ? std::time(nullptr)
                     : std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm local{};
  localtime_r(&t, &local);
  if (local.tm_year < 80) return (1u << 5 | 1u) << 16;  // 1980-01-01
  const std::uint32_t date = std::uint32_t(local.tm_year - 80) << 9 | std::uint32_t(local.tm_mon + 1) << 5 | std::uint32_t(local.tm_mday);
  // Five bits for the hour, six for the minute, five for half the seconds: 10:30:20 gives 20480 +
  // 960 + 10 = 0x53CA.
  const std::uint32_t time = std::uint32_t(local.tm_hour) << 11 | std::uint32_t(local.tm_min) << 5 | std::uint32_t(local.tm_sec / 2);
  return date << 16 | time;
}

}  // namespace

bool ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archive, std::string* error) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Folders get no entry of their own, so an empty one does not appear in the archive.
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder, ec).generic_string());
  }
  if (ec) {
    *error = "cannot list " + folder.string() + ": " + ec.message();
    return false;
  }
  // Directory listing has no fixed order; sorting keeps the entry order the same from run to run.
  std::sort(files.begin(), files.end());
  if (files.size() > 0xFFFF) {
    *error = "too many files for a .zip (" + std::to_string(files.size()) + ", at most 65535)";
    return false;
  }
  std::ofstream out(archive, std::ios::binary | std::ios::trunc);
  std::string central;
  std::uint64_t offset = 0;
  const std::string top = folder.filename().string() + "/";
  for (const std::string& rel : files) {
    std::string bytes, packed;
    if (!ReadBytes(folder / rel, &bytes)) {
      *error = "cannot read " + (folder / rel).string();
      return false;
    }
    // An empty file is stored, since even its deflated form takes some bytes.
    const bool deflated = Deflate(bytes, &packed) && packed.size() < bytes.size();
    if (!deflated) packed = bytes;
    const std::string name = top + rel;
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    const std::uint32_t when = DosTime(folder / rel);
    // The offset here is where this file's header will start, which its directory record must hold
    // in 4 bytes.
    if (bytes.size() > Limit || offset > Limit) {
      *error = "the export is too large for a .zip (more than 4 GiB)";
      return false;
    }
    std::string header;
    auto common = [&](std::string& h) {
      Append(h, 20, 2);  // version needed: deflate
      Append(h, Utf8Names, 2);
      Append(h, deflated ? 8 : 0, 2);
      Append(h, when, 4);
      Append(h, crc, 4);
      Append(h, packed.size(), 4);
      Append(h, bytes.size(), 4);
      Append(h, name.size(), 2);
      Append(h, 0, 2);  // extra field
    };
    Append(header, 0x04034b50, 4);
    common(header);
    header += name;
    Append(central, 0x02014b50, 4);
    Append(central, 3 << 8 | 20, 2);  // made on Unix, zip 2.0
    common(central);
    Append(central, 0, 2);  // comment
    Append(central, 0, 2);  // disk
    Append(central, 0, 2);  // internal attributes
    // The upper 16 bits carry the Unix mode: a regular file, 0644, so no entry is marked
    // executable.
    Append(central, std::uint64_t(0100644) << 16, 4);
    Append(central, offset, 4);
    central += name;
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
    offset += header.size() + packed.size();
  }
  // The loop checks where each file starts, so the last file's end, where the directory begins,
  // still needs its own check.
  if (offset > Limit) {
    *error = "the export is too large for a .zip (more than 4 GiB)";
    return false;
  }
  std::string end;
  Append(end, 0x06054b50, 4);
  Append(end, 0, 4);  // disks
  Append(end, files.size(), 2);
  Append(end, files.size(), 2);
  Append(end, central.size(), 4);
  Append(end, offset, 4);
  Append(end, 0, 2);  // comment
  out.write(central.data(), static_cast<std::streamsize>(central.size()));
  out.write(end.data(), static_cast<std::streamsize>(end.size()));
  out.close();
  // Stream errors stick, so one test after close covers the earlier writes and the final flush.
  if (!out) {
    *error = "cannot write " + archive.string();
    return false;
  }
  return true;
}

}  // namespace tovalen::app
