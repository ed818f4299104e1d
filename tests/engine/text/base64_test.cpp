/*
 * Checks that Base64Encode and Base64Decode undo each other at each padding length, and that
 * malformed text decodes to nullopt.
 */
#include "engine/text/base64.hpp"

#include <gtest/gtest.h>

namespace tv::text {
namespace {

TEST(Base64, EncodesAndDecodesEveryPaddingLength) {
  // RFC 4648's test vectors
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\x10", 3), "AP8Q"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64Encode(bytes), text);
    EXPECT_EQ(Base64Decode(text), bytes) << text;
  }
}

TEST(Base64, RefusesWhatIsNotBase64) {
  // In turn: a length that is not a multiple of four, too much padding, padding mid-text, a line
  // break, a character outside the standard alphabet, and leading padding.
  for (std::string_view bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm-v", "=Zm9"}) {
    EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace tv::text
