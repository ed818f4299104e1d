// Reading JSON that comes from outside (scene files, play scripts, stored records):
// nesting deeper than a bound and a key given twice in one object are errors, found
// while parsing, before anything deeper is built.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::JsonRead r = tv::ReadJson(text);
//   if (!r.ok()) return Fail(file + ": " + r.error);
//
// Errors: "parse error at line L, column C: ..." (the library's syntax message),
// "<pointer>: nested deeper than N levels", "<pointer>: the key \"k\" is given twice".
// The text must be UTF-8 (repair it first). Nothing recurses on the input.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/config.hpp"

namespace tv {

struct JsonRead {
  nlohmann::json value;  // null on error
  std::string error;
  bool ok() const { return error.empty(); }
};

JsonRead ReadJson(std::string_view text, int maxDepth = config::MaxJsonDepth);

}  // namespace tv
