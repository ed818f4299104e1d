/*
 * Turns the bytes of a text file into UTF-8, choosing the decoder by the byte order mark.
 * DecodeTextFile asks DetectEncoding, reports the answer if wanted, drops the mark and hands the
 * rest to RepairUtf8 or DecodeUtf16. It does not consult GuessUtf16WithoutMark, so unmarked bytes
 * are read as UTF-8.
 */
#include "engine/text/text_decode.hpp"

#include "engine/text/utf8.hpp"

namespace tv::text {

namespace {

constexpr char32_t Replacement = 0xFFFD;

std::string DecodeUtf16(std::string_view bytes, bool littleEndian) {
  std::string out;
  // A two-byte unit becomes at most three bytes of UTF-8.
  out.reserve(bytes.size() * 3 / 2);
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return littleEndian ? (b << 8 | a) : (a << 8 | b);
  };
  // Rounded down to even, so unit never reads past the end.
  const std::size_t end = bytes.size() & ~std::size_t{1};
  for (std::size_t i = 0; i < end; i += 2) {
    char32_t u = unit(i);
    // A high surrogate without a low one after it is replaced alone, and the next unit is still
    // read on its own.
    if (u >= 0xD800 && u <= 0xDBFF && i + 2 < end) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? Replacement : u);
  }
  if (bytes.size() % 2 != 0) AppendUtf8(out, Replacement);  // a cut last unit
  return out;
}

}  // namespace

const char* EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      return "UTF-8";
    case Encoding::Utf8WithMark:
      return "UTF-8 (byte order mark)";
    case Encoding::Utf16LE:
      return "UTF-16 LE (byte order mark)";
    case Encoding::Utf16BE:
      return "UTF-16 BE (byte order mark)";
  }
  return "UTF-8";
}

Encoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return Encoding::Utf8WithMark;
  if (bytes.starts_with("\xFF\xFE")) return Encoding::Utf16LE;
  if (bytes.starts_with("\xFE\xFF")) return Encoding::Utf16BE;
  return Encoding::Utf8;
}

Encoding GuessUtf16WithoutMark(std::string_view head) {
  // For marked bytes this answer means "no guess", not that they are UTF-8.
  if (DetectEncoding(head) != Encoding::Utf8) return Encoding::Utf8;
  std::size_t zeros[2] = {0, 0};
  const std::size_t n = head.size() & ~std::size_t{1};
  for (std::size_t i = 0; i < n; ++i) zeros[i & 1] += head[i] == '\0';
  // ASCII (line ends, "#NODE", "@SET") in UTF-16: a NUL in one byte of most units, none in the other
  const std::size_t units = n / 2;
  if (units < 4) return Encoding::Utf8;
  // ASCII in little endian has its zero in the odd byte. With 12 units this takes at least 4 zeros
  // at odd offsets and at most 1 at even ones.
  if (zeros[1] * 3 >= units && zeros[0] * 10 <= units) return Encoding::Utf16LE;
  if (zeros[0] * 3 >= units && zeros[1] * 10 <= units) return Encoding::Utf16BE;
  return Encoding::Utf8;
}

std::string DecodeTextFile(std::string_view bytes, Encoding* encoding) {
  const Encoding found = DetectEncoding(bytes);
  if (encoding) *encoding = found;
  switch (found) {
    case Encoding::Utf8:
      return RepairUtf8(bytes);
    case Encoding::Utf8WithMark:
      return RepairUtf8(bytes.substr(3));
    case Encoding::Utf16LE:
      return DecodeUtf16(bytes.substr(2), true);
    case Encoding::Utf16BE:
      return DecodeUtf16(bytes.substr(2), false);
  }
  return RepairUtf8(bytes);
}

}  // namespace tv::text
