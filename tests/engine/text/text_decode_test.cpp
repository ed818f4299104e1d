/*
 * Checks that DecodeTextFile picks the encoding from a leading byte order mark and returns
 * repaired UTF-8 without the mark, and that ReadWholeFile reports failures as system error
 * messages.
 */
#include "engine/text/text_decode.hpp"

#include <gtest/gtest.h>

#include "engine/platform/file_read.hpp"

namespace tv::text {
namespace {

TEST(TextDecode, ByteOrderMarksNameTheEncoding) {
  using namespace std::string_literals;
  struct Case {
    const char* label;
    std::string bytes;
    Encoding encoding;
    std::string text;
  };
  // The s suffix applies to the whole joined literal and keeps its NUL bytes, where a plain
  // literal would end at the first. In the little-endian row, 97 67 reads as 0x6797 (林). In the
  // unpaired surrogate row, D83D is followed by a instead of a low half, and the last byte has no
  // partner, so each becomes U+FFFD.
  const Case cases[] = {
      {"plain UTF-8 is repaired", "a\xFF" "b", Encoding::Utf8, "a\uFFFDb"},
      {"UTF-8 mark dropped", "\xEF\xBB\xBF林", Encoding::Utf8WithMark, "林"},
      // "林a" and U+1F600 (a surrogate pair)
      {"UTF-16 LE", "\xFF\xFE\x97\x67" "a\0" "\x3D\xD8\x00\xDE"s, Encoding::Utf16LE, "林a\U0001F600"},
      {"UTF-16 BE", "\xFE\xFF\x67\x97\0a" "\xD8\x3D\xDE\x00"s, Encoding::Utf16BE, "林a\U0001F600"},
      {"an unpaired surrogate and a cut last unit", "\xFF\xFE\x3D\xD8" "a\0" "b"s, Encoding::Utf16LE,
       "\uFFFDa\uFFFD"},
      {"UTF-16 lines keep their line ends", "\xFF\xFE@\0s\0\n\0x\0"s, Encoding::Utf16LE, "@s\nx"},
  };
  for (const Case& c : cases) {
    Encoding found{};
    EXPECT_EQ(DecodeTextFile(c.bytes, &found), c.text) << c.label;
    EXPECT_EQ(found, c.encoding) << c.label;
  }
}

TEST(FileRead, ReadErrorsAreReportedAsSuch) {
  std::string bytes, error;
  // Reading a process's own memory at offset 0 fails with EIO: a read error part-way
  EXPECT_FALSE(ReadWholeFile("/proc/self/mem", &bytes, &error));
  EXPECT_EQ(error, "Input/output error");
  EXPECT_TRUE(bytes.empty());
  // Linux lets a directory be opened for reading and fails only at the read, so checking the open
  // alone would miss this.
  EXPECT_FALSE(ReadWholeFile("/", &bytes, &error));
  EXPECT_EQ(error, "Is a directory");
  EXPECT_FALSE(ReadWholeFile("/nonexistent/x", &bytes, &error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace tv::text
