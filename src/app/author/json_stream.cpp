#include "app/author/json_stream.hpp"

#include <string>

namespace tovalen::app {

void JsonStream::Indent(std::size_t depth) {
  static const std::string Spaces(64, ' ');
  for (std::size_t n = depth * 2; n > 0;) {
    std::size_t step = n < Spaces.size() ? n : Spaces.size();
    out_.write(Spaces.data(), static_cast<std::streamsize>(step));
    n -= step;
  }
}

void JsonStream::Element() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (counts_.empty()) return;
  out_ << (counts_.back()++ == 0 ? "\n" : ",\n");
  Indent(counts_.size());
}

void JsonStream::Begin(char open) {
  Element();
  out_ << open;
  counts_.push_back(0);
}

void JsonStream::End(char close) {
  bool empty = counts_.back() == 0;
  counts_.pop_back();
  if (!empty) {
    out_ << '\n';
    Indent(counts_.size());
  }
  out_ << close;
}

void JsonStream::Key(std::string_view key) {
  Element();
  out_ << nlohmann::ordered_json(key).dump() << ": ";
  afterKey_ = true;
}

void JsonStream::Value(const nlohmann::ordered_json& value) {
  Element();
  std::string text = value.dump(2);
  if (counts_.empty() || !value.is_structured()) {
    out_ << text;
    return;
  }
  // Nested lines take this depth's indent; a dumped string holds no raw newline
  std::size_t from = 0;
  for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', from)) {
    out_.write(text.data() + from, static_cast<std::streamsize>(nl + 1 - from));
    Indent(counts_.size());
    from = nl + 1;
  }
  out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

}  // namespace tovalen::app
