// Shared helpers of the fuzz targets: a property check that aborts with a message (so
// both libFuzzer and the corpus replay report it as a crash with the failing input), and
// a reader that splits the fuzzer's bytes into typed fields.
//
//   FuzzInput in(data, size);
//   int n = in.Int();  std::string s = in.Text();
//   FUZZ_CHECK(Parse(s) == Parse(s), "parsing is deterministic");
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define FUZZ_CHECK(cond, what)                                                      \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

namespace fuzz {

// Consumes fields from the front of the input; past the end every field is empty or 0
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::int32_t Int() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && pos_ < size_; ++i) v |= static_cast<std::uint32_t>(data_[pos_++]) << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  // A text of up to 255 bytes: one length byte, then the bytes
  std::string Text() {
    if (pos_ >= size_) return {};
    std::size_t n = data_[pos_++];
    if (n > size_ - pos_) n = size_ - pos_;
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace fuzz
