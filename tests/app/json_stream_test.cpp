/*
 * Writes a document through JsonStream call by call and compares the text with nlohmann's own dump
 * of the same document.
 */
#include "app/author/json_stream.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace tovalen::app {
namespace {

// Streamed piece by piece, the document reads byte for byte as the same document dumped whole
TEST(JsonStream, LaysOutAsTheWholeDocumentDumped) {
  // Ordered JSON keeps keys as inserted, without which a byte comparison would fail.
  const nlohmann::ordered_json line = {{"line", 7}, {"text", "你好\n\"引号\""}, {"choices", nlohmann::ordered_json::array()},
                                       {"nested", {{"a", {1, 2}}, {"b", nlohmann::ordered_json::object()}}}};
  std::ostringstream out;
  JsonStream s(out);
  s.BeginObject();
  s.Key("ids");
  s.BeginArray();
  s.Value("a");
  s.Value(1.5);
  s.EndArray();
  s.Key("empty");
  // An empty array prints as [] on one line, so the line break can't be written until a first
  // value arrives.
  s.BeginArray();
  s.EndArray();
  s.Key("nodes");
  s.BeginArray();
  s.BeginObject();
  s.Key("lines");
  s.BeginArray();
  s.Value(line);
  s.Value(line);
  s.EndArray();
  s.Key("none");
  s.BeginObject();
  s.EndObject();
  s.EndObject();
  s.EndArray();
  s.EndObject();
  s.Finish();

  nlohmann::ordered_json whole = {{"ids", {"a", 1.5}},
                                  {"empty", nlohmann::ordered_json::array()},
                                  {"nodes", {{{"lines", {line, line}}, {"none", nlohmann::ordered_json::object()}}}}};
  // Two spaces per level; the last newline comes from the stream, not from dump.
  EXPECT_EQ(out.str(), whole.dump(2) + "\n");
}

}  // namespace
}  // namespace tovalen::app
