/*
 * Keeps a node's lines in flat buffers and rebuilds a line when it is read. Appending adds the
 * text to one shared string and a record holding its end offset and speaker number; a line with
 * stage changes or choices also gets an entry in a side table sorted by line index. Reads take the
 * text from two neighbouring end offsets, the speaker by number and the stage by binary search.
 * Records, text and side table must therefore grow together and in line order.
 */
#include "game/story/line_list.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace tovalen {

// Entry 0 is a default speaker, so push_back can call front() and back() on speakers_ without an
// emptiness check.
LineList::LineList() : speakers_(1) {}

LineList::LineList(std::initializer_list<VNLine> lines) : LineList() {
  for (const VNLine& l : lines) push_back(l);
}

VNLine LineList::operator[](std::size_t i) const {
  VNLine line;
  if (const LineStage* stage = StageOf(i)) stage->ApplyTo(line);
  static_cast<LineSpeaker&>(line) = SpeakerOf(i);
  line.text.assign(TextOf(i));
  return line;
}

std::string_view LineList::TextOf(std::size_t i) const {
  std::uint32_t begin = i == 0 ? 0 : records_[i - 1].textEnd;
  return std::string_view(text_).substr(begin, records_[i].textEnd - begin);
}

void LineList::SetStage(std::size_t i, LineStage stage) {
  auto it = std::lower_bound(staged_.begin(), staged_.end(), i,
                             [](const Staged& s, std::size_t line) { return s.line < line; });
  const bool found = it != staged_.end() && it->line == i;
  if (stage.empty()) {
    if (found) staged_.erase(it);
  } else if (found) {
    it->stage = std::move(stage);
  } else {
    staged_.insert(it, Staged{static_cast<std::uint32_t>(i), std::move(stage)});
  }
}

const LineStage* LineList::StageOf(std::size_t i) const {
  auto it = std::lower_bound(staged_.begin(), staged_.end(), i,
                             [](const Staged& s, std::size_t line) { return s.line < line; });
  return it != staged_.end() && it->line == i ? &it->stage : nullptr;
}

// Only the last and first speakers are compared. From an empty list, A, narration, A takes numbers
// 1, 0, 1, but A, B, A takes 1, 2, 3.
void LineList::push_back(const VNLine& line) {
  const LineSpeaker& speaker = line;
  // Equal speakers in a row share one entry; the parser dedupes more thoroughly
  std::uint32_t number = speakers_.back() == speaker ? static_cast<std::uint32_t>(speakers_.size() - 1)
                         : speakers_.front() == speaker ? 0
                                                        : AddSpeaker(speaker);
  LineStage stage = LineStage::Of(line);
  if (stage.empty()) {
    AppendLine(line.text, number);
  } else {
    AppendLine(line.text, number, std::move(stage));
  }
}

std::uint32_t LineList::AddSpeaker(LineSpeaker speaker) {
  speakers_.push_back(std::move(speaker));
  return static_cast<std::uint32_t>(speakers_.size() - 1);
}

void LineList::AppendLine(std::string_view text, std::uint32_t speaker) {
  // Offsets are 32-bit: a node's texts beyond 4 GiB (far past any device's memory) keep
  // their lines with an empty text
  if (text.size() <= std::numeric_limits<std::uint32_t>::max() - text_.size()) text_.append(text);
  // When the text was left out, this end equals the previous one, so the line reads as empty.
  records_.push_back(Record{static_cast<std::uint32_t>(text_.size()), speaker});
}

void LineList::AppendLine(std::string_view text, std::uint32_t speaker, LineStage&& stage) {
  Staged& added = staged_.emplace_back();
  // Read before the record is added, so the count is the new line's index.
  added.line = static_cast<std::uint32_t>(records_.size());
  added.stage = std::move(stage);
  AppendLine(text, speaker);
}

void LineList::Reserve(std::size_t textBytes, std::size_t lines, std::size_t staged) {
  text_.reserve(textBytes);
  records_.reserve(lines);
  staged_.reserve(staged);
}

void LineList::ShrinkToFit() {
  // Only when it gives back a useful amount: shrinking copies, and a small node's spare
  // room is a few hundred bytes
  constexpr std::size_t Worth = 4096;
  std::size_t spareText = text_.capacity() - text_.size();
  // With 80,000 bytes of text the spare room must exceed 10,000; below 32,768 bytes the fixed
  // limit decides.
  if (spareText > Worth && spareText > text_.size() / 8) text_.shrink_to_fit();
  std::size_t spareRecords = (records_.capacity() - records_.size()) * sizeof(Record);
  if (spareRecords > Worth && spareRecords > records_.size() * sizeof(Record) / 8) records_.shrink_to_fit();
  std::size_t spareStaged = (staged_.capacity() - staged_.size()) * sizeof(Staged);
  if (spareStaged > Worth && spareStaged > staged_.size() * sizeof(Staged) / 8) staged_.shrink_to_fit();
}

std::size_t LineList::MemoryBytes() const {
  std::size_t bytes = text_.capacity() + records_.capacity() * sizeof(Record) +
                      speakers_.capacity() * sizeof(LineSpeaker) + staged_.capacity() * sizeof(Staged);
  return bytes;
}

bool operator==(const LineList& a, const LineList& b) {
  if (a.size() != b.size()) return false;
  // Stands in for a missing stage, so a stored empty stage equals none. Speakers are compared by
  // value, since their numbers can differ between equal lists.
  const LineStage none;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const LineStage* sa = a.StageOf(i);
    const LineStage* sb = b.StageOf(i);
    if (a.TextOf(i) != b.TextOf(i) || !(a.SpeakerOf(i) == b.SpeakerOf(i)) || !((sa ? *sa : none) == (sb ? *sb : none))) {
      return false;
    }
  }
  return true;
}

}  // namespace tovalen
