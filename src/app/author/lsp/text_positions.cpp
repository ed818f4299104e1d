/*
 * Converts between byte offsets and the protocol's line and UTF-16 column. The LineIndex
 * constructor scans the text once for line starts and ends, and the other methods slice lines from
 * those two arrays. It keeps only a view, so the text must outlive the index.
 */
#include "app/author/lsp/text_positions.hpp"

#include <algorithm>

#include "engine/text/utf8.hpp"

namespace tovalen::app::lsp {

nlohmann::json ToJson(Position p) { return {{"line", p.line}, {"character", p.character}}; }
nlohmann::json ToJson(const Range& r) { return {{"start", ToJson(r.start)}, {"end", ToJson(r.end)}}; }

bool FromJson(const nlohmann::json& j, Position& p) {
  if (!j.is_object()) return false;
  auto line = j.find("line");
  auto character = j.find("character");
  if (line == j.end() || character == j.end() || !line->is_number_integer() || !character->is_number_integer()) {
    return false;
  }
  // Read as 64-bit so that values above INT32_MAX are refused before narrowing.
  const auto l = line->get<std::int64_t>(), c = character->get<std::int64_t>();
  if (l < 0 || c < 0 || l > INT32_MAX || c > INT32_MAX) return false;
  p = {static_cast<int>(l), static_cast<int>(c)};
  return true;
}

bool FromJson(const nlohmann::json& j, Range& r) {
  // On failure r may already hold the new start.
  return j.is_object() && j.contains("start") && j.contains("end") && FromJson(j["start"], r.start) &&
         FromJson(j["end"], r.end) && r.start <= r.end;
}

// Both arrays end up with one entry per line, and an empty text has one line. For "a\r\nb" the
// starts are 0 and 3, the ends 1 and 4.
LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    ends_.push_back(i);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    starts_.push_back(i + 1);
  }
  ends_.push_back(text.size());
}

std::string_view LineIndex::Line(int line) const {
  if (line < 0 || line >= LineCount()) return {};
  return text_.substr(starts_[line], ends_[line] - starts_[line]);
}

std::size_t LineIndex::LineStart(int line) const {
  if (line < 0) return 0;
  if (line >= LineCount()) return text_.size();
  return starts_[line];
}

std::size_t LineIndex::Offset(Position p) const {
  if (p.line >= LineCount()) return text_.size();
  return starts_[p.line] + tv::text::Utf16PrefixBytes(Line(p.line), p.character);
}

Position LineIndex::PositionOf(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  // Finds the first line starting after the offset; the one before it holds the offset, and exists
  // because the first start is 0.
  auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const int line = static_cast<int>(it - starts_.begin()) - 1;
  const std::size_t in = std::min(offset, ends_[line]) - starts_[line];
  return {line, tv::text::Utf16Length(Line(line).substr(0, in))};
}

Range LineIndex::RangeOf(int line, std::size_t begin, std::size_t end) const {
  std::string_view l = Line(line);
  begin = std::min(begin, l.size());
  end = std::clamp(end, begin, l.size());
  return {{line, tv::text::Utf16Length(l.substr(0, begin))}, {line, tv::text::Utf16Length(l.substr(0, end))}};
}

}  // namespace tovalen::app::lsp
