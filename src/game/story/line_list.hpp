// The lines of one node, stored compactly: a story of a million short lines takes little
// more than its text.
//
//   LineList lines;
//   lines.push_back(line);            // any VNLine
//   VNLine l = lines[0];              // built from the storage on each read
//   for (const VNLine& l : lines) ...
//
// Storage: one text buffer with every line's body text end to end; per line an 8-byte
// record (where its text ends, which speaker); the few distinct speakers once each; stage
// changes and choices, which most lines do not have, in a side table ordered by line.
// Reads are by value: a VNLine read stays valid after the list is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/story_line.hpp"

namespace tovalen {

class LineList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = VNLine;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = VNLine;

    const_iterator() = default;
    const_iterator(const LineList* list, std::size_t index) : list_(list), index_(index) {}
    VNLine operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++index_;
      return old;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }

   private:
    const LineList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  LineList();
  LineList(std::initializer_list<VNLine> lines);

  // Reading
  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  VNLine operator[](std::size_t i) const;
  VNLine front() const { return (*this)[0]; }
  VNLine back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  // Parts of line i without building the whole line
  std::string_view TextOf(std::size_t i) const;
  const LineSpeaker& SpeakerOf(std::size_t i) const { return speakers_[records_[i].speaker]; }
  const LineStage* StageOf(std::size_t i) const;  // null: no stage change, no choice

  // Building
  void push_back(const VNLine& line);
  // Stores a speaker and returns its number for AppendLine; number 0 is narration
  std::uint32_t AddSpeaker(LineSpeaker speaker);
  void AppendLine(std::string_view text, std::uint32_t speaker);
  void AppendLine(std::string_view text, std::uint32_t speaker, LineStage&& stage);
  // Replaces the stage changes of line i (an empty stage removes them)
  void SetStage(std::size_t i, LineStage stage);
  // Room for lines of this many text bytes in all, ahead of appending them, `staged`
  // of them with a stage change or choices
  void Reserve(std::size_t textBytes, std::size_t lines, std::size_t staged);
  // Gives back spare capacity once the node is complete
  void ShrinkToFit();
  std::size_t textBytes() const { return text_.size(); }
  std::size_t stagedCount() const { return staged_.size(); }

  // Bytes held, for measurements
  std::size_t MemoryBytes() const;

  friend bool operator==(const LineList& a, const LineList& b);

 private:
  struct Record {
    std::uint32_t textEnd;  // the text is text_[previous record's textEnd, textEnd)
    std::uint32_t speaker;  // index into speakers_
  };
  struct Staged {
    std::uint32_t line;
    LineStage stage;
  };

  std::string text_;
  std::vector<Record> records_;
  std::vector<LineSpeaker> speakers_;
  std::vector<Staged> staged_;  // ascending by line
};

}  // namespace tovalen
