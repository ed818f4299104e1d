// Text files to UTF-8: a file may begin with a byte order mark naming UTF-8, UTF-16 LE
// or UTF-16 BE; without one it is read as UTF-8. The system's text is UTF-8 everywhere.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::text::Encoding encoding;
//   std::string text = tv::text::DecodeTextFile(bytes, &encoding);
//
// The mark is dropped, invalid UTF-8, unpaired surrogates and a cut last unit become
// U+FFFD, so the result is always valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tv::text {

enum class Encoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE };

// "UTF-8", "UTF-8 (byte order mark)", "UTF-16 LE (byte order mark)", "UTF-16 BE (...)"
const char* EncodingName(Encoding encoding);
Encoding DetectEncoding(std::string_view bytes);
// The start of a file that reads as UTF-8 but looks like UTF-16 without a byte order mark
// (every other byte NUL, as ASCII in UTF-16 is): UTF16LE or UTF16BE, else Utf8
Encoding GuessUtf16WithoutMark(std::string_view head);
std::string DecodeTextFile(std::string_view bytes, Encoding* encoding = nullptr);

}  // namespace tv::text
