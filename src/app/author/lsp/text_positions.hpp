// Positions in a text as the editor protocol counts them: 0-based lines, and columns
// in UTF-16 code units (a character beyond U+FFFF counts two). Lines end at LF, CRLF or
// a lone CR, as the story parser counts them, so parser line N is protocol line N - 1.
//
//   LineIndex lines(text);
//   std::size_t at = lines.Offset({3, 5});         // byte offset of line 3, unit 5
//   Position p = lines.PositionOf(at);             // back again
//   std::string_view l = lines.Line(3);            // without its line end
//
// A column past the line's end means the end of the line; one inside a surrogate pair
// means the character's start. A line past the last means the end of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tovalen::app::lsp {

struct Position {
  int line = 0;
  int character = 0;
  friend bool operator==(const Position&, const Position&) = default;
  friend auto operator<=>(const Position&, const Position&) = default;
};

struct Range {
  Position start;
  Position end;
  friend bool operator==(const Range&, const Range&) = default;
  bool Contains(Position p) const { return start <= p && p <= end; }
};

nlohmann::json ToJson(Position p);
nlohmann::json ToJson(const Range& r);
// False when the value is not a position object
bool FromJson(const nlohmann::json& j, Position& p);
bool FromJson(const nlohmann::json& j, Range& r);

class LineIndex {
 public:
  LineIndex() : LineIndex(std::string_view()) {}
  explicit LineIndex(std::string_view text);

  int LineCount() const { return static_cast<int>(starts_.size()); }
  std::string_view Line(int line) const;
  std::size_t LineStart(int line) const;
  std::size_t Offset(Position p) const;
  Position PositionOf(std::size_t offset) const;
  // The range of bytes [begin, end) of one line
  Range RangeOf(int line, std::size_t begin, std::size_t end) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;  // byte offset of each line
  std::vector<std::size_t> ends_;    // byte offset of each line's end (before LF/CR)
};

}  // namespace tovalen::app::lsp
