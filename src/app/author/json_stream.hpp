// JSON written as it goes, laid out exactly as nlohmann's dump(2), so a large document
// never has to be built whole in memory.
//
//   JsonStream out(std::cout);
//   out.BeginObject();
//   out.Key("ids"); out.BeginArray(); out.Value("a"); out.EndArray();
//   out.EndObject(); out.Finish();   // {"ids": ["a"]} indented by 2, then a newline
//
// Invariants: keys only inside objects, one value after each key; every Begin has its End.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tovalen::app {

class JsonStream {
 public:
  explicit JsonStream(std::ostream& out) : out_(out) {}

  void BeginObject() { Begin('{'); }
  void EndObject() { End('}'); }
  void BeginArray() { Begin('['); }
  void EndArray() { End(']'); }
  void Key(std::string_view key);
  // Any value, objects and arrays included, laid out at the current depth
  void Value(const nlohmann::ordered_json& value);
  // The newline after the document
  void Finish() { out_ << '\n'; }

 private:
  void Begin(char open);
  void End(char close);
  // The separator and indent before an element (nothing after a key)
  void Element();
  void Indent(std::size_t depth);

  std::ostream& out_;
  std::vector<std::size_t> counts_;  // elements written so far, per open level
  bool afterKey_ = false;
};

}  // namespace tovalen::app
