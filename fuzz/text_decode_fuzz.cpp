// Text files: any bytes decode to valid UTF-8; UTF-8 without a mark comes back as it is;
// a text decoded, written as UTF-16 with a mark and decoded again is unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/text_decode.hpp"
#include "engine/text/utf8.hpp"
#include "fuzz_check.hpp"

namespace {

std::string Utf16WithMark(const std::string& utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  auto unit = [&](char16_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = tv::text::DecodeNext(utf8, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(static_cast<char16_t>(0xD800 + (cp >> 10)));
      unit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      unit(static_cast<char16_t>(cp));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tv::text::Encoding encoding;
  const std::string text = tv::text::DecodeTextFile(bytes, &encoding);
  FUZZ_CHECK(tv::text::IsValidUtf8(text), "the decoded text is valid UTF-8");
  FUZZ_CHECK(encoding == tv::text::DetectEncoding(bytes), "decoding reports the encoding detected");
  if (encoding == tv::text::Encoding::Utf8 && tv::text::IsValidUtf8(bytes)) {
    FUZZ_CHECK(text == bytes, "valid UTF-8 without a mark is read as it is");
  }
  for (bool bigEndian : {false, true}) {
    tv::text::Encoding again;
    FUZZ_CHECK(tv::text::DecodeTextFile(Utf16WithMark(text, bigEndian), &again) == text,
               "UTF-16 with a mark decodes to the text it was written from");
    FUZZ_CHECK(again == (bigEndian ? tv::text::Encoding::Utf16BE : tv::text::Encoding::Utf16LE),
               "the mark names the byte order");
  }
  return 0;
}
