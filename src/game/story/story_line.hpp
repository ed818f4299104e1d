// One line of the story as the code reads it, and its parts as a node stores them.
//
//   VNLine l;                     // creation values: position "Center", expression "normal"
//   LineStage s = LineStage::Of(l);   // the stage changes and choices only
//   VNLine c = l.CloneVisualsOnly();  // a new line with just those
//
// LineStage and its StageFields are the one list of a line's stage fields; a VNLine is its
// stage, its speaker and its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/story/story_variables.hpp"

namespace tovalen {

// How one stage change is drawn ("with fade 0.5", "with dissolve 0.3", "with cut");
// Default: the scene's global fade durations
struct StageTransition {
  enum class Kind : std::uint8_t { Default, Cut, Dissolve, Fade };
  Kind kind = Kind::Default;
  float seconds = 0;
  std::uint32_t color = 0x000000FF;  // Fade: the colour it passes through, 0xRRGGBBAA

  friend bool operator==(const StageTransition&, const StageTransition&) = default;
};

// One portrait command of a line: @SHOW (a character in a slot with an expression) or @HIDE
struct PortraitChange {
  bool hide = false;
  std::string characterId;
  std::string expression;  // empty: the expression it shows now, else "normal"
  std::string position;    // empty: the slot it is in now, else the centre
  StageTransition transition{};

  friend bool operator==(const PortraitChange&, const PortraitChange&) = default;
};

struct VNChoice {
  std::string text;
  std::string targetNodeId;
  std::optional<ParsedCondition> condition{};  // "-> target if CONDITION": offered only when it holds

  friend bool operator==(const VNChoice&, const VNChoice&) = default;
};

struct VNLine;

// What a line changes on the stage before it is shown, and its choices. The one list of
// a line's stage fields: a new field is a member here and a row of StageFields below; the
// line record, its compact storage, the parser's merging, `tovalen parse` and the
// snapshot all follow the list
struct LineStage {
  bool clearCharacters = false;
  std::string backgroundId;
  std::string bgmId;  // "stop" in any letter case stops the music
  std::string ambId;  // "stop" in any letter case stops the ambience
  std::string sfxId;
  std::string voiceId;            // the line's voice clip (@VOICE)
  std::vector<VNChoice> choices;  // not empty: a choice point
  StageTransition backgroundTransition{};  // @BG ... with
  StageTransition clearTransition{};       // @CLEAR with
  std::vector<PortraitChange> portraits;   // @SHOW and @HIDE, in script order

  // The stage fields of `line`; the rvalue form moves them out
  static LineStage Of(const VNLine& line);
  static LineStage Of(VNLine&& line);
  // Writes these fields into `line`
  void ApplyTo(VNLine& line) const&;
  void ApplyTo(VNLine& line) &&;
  // True when it changes nothing and offers no choice
  bool empty() const { return *this == LineStage{}; }

  friend bool operator==(const LineStage&, const LineStage&) = default;
};

// Where `tovalen parse` writes a stage field in a line's object: among the stage fields
// ahead of the speaker, after the text, or not at all
enum class ParseShows : std::uint8_t { BeforeSpeaker, AfterText, No };

// One row of the list: the member, its name in JSON, where `tovalen parse` shows it, and
// whether it waits for the dialogue line when an @IF block takes the other changes ahead
// (choices and the voice are the line's own). How the parser merges a field follows its
// type: a transition goes with the row above it, a list is the command's then the
// line's own, any other value of the line's own wins when it is set.
template <class T>
struct StageField {
  using Type = T;
  T LineStage::*member;
  std::string_view name;
  ParseShows parse = ParseShows::BeforeSpeaker;
  bool staysWithLine = false;
};
template <class T, class... Rest>
StageField(T LineStage::*, Rest...) -> StageField<T>;

inline constexpr std::tuple StageFields{
    StageField{&LineStage::clearCharacters, "clearCharacters"},
    StageField{&LineStage::clearTransition, "clearTransition", ParseShows::No},
    StageField{&LineStage::backgroundId, "backgroundId"},
    StageField{&LineStage::backgroundTransition, "backgroundTransition", ParseShows::No},
    StageField{&LineStage::bgmId, "bgmId"},
    StageField{&LineStage::ambId, "ambId"},
    StageField{&LineStage::sfxId, "sfxId"},
    StageField{&LineStage::voiceId, "voiceId", ParseShows::BeforeSpeaker, true},
    StageField{&LineStage::choices, "choices", ParseShows::AfterText, true},
    StageField{&LineStage::portraits, "portraits", ParseShows::No},
};

// Calls f(row) for every row of StageFields, in order
template <class F>
constexpr void ForEachStageField(F&& f) {
  std::apply([&](const auto&... field) { (f(field), ...); }, StageFields);
}

namespace detail {
// The number of members of an aggregate: the most initialisers it takes
struct AnyMember {
  template <class T>
  operator T() const;
};
template <class T, class... A>
constexpr std::size_t MemberCount() {
  if constexpr (requires { T{A{}..., AnyMember{}}; }) {
    return MemberCount<T, A..., AnyMember>();
  } else {
    return sizeof...(A);
  }
}
}  // namespace detail
static_assert(detail::MemberCount<LineStage>() == std::tuple_size_v<decltype(StageFields)>,
              "every member of LineStage has its row in StageFields");

// Who speaks a line and which portrait it shows
struct LineSpeaker {
  std::string speakerName;  // empty: narration
  std::string speakerId;    // empty: portraits stay as they are
  std::string position = "Center";
  std::string expression = "normal";

  friend bool operator==(const LineSpeaker&, const LineSpeaker&) = default;
};

// A line: its stage changes, its speaker and its text
struct VNLine : LineStage, LineSpeaker {
  std::string text;

  // A new line with this line's stage changes and choices; every other field has its
  // creation value. The rvalue form moves the choices instead of copying them.
  VNLine CloneVisualsOnly() const& {
    VNLine copy;
    static_cast<LineStage&>(copy) = *this;
    return copy;
  }
  VNLine CloneVisualsOnly() && {
    VNLine copy;
    static_cast<LineStage&>(copy) = std::move(static_cast<LineStage&>(*this));
    return copy;
  }

  friend bool operator==(const VNLine&, const VNLine&) = default;
};

inline LineStage LineStage::Of(const VNLine& line) { return line; }
inline LineStage LineStage::Of(VNLine&& line) { return std::move(static_cast<LineStage&>(line)); }
inline void LineStage::ApplyTo(VNLine& line) const& { static_cast<LineStage&>(line) = *this; }
inline void LineStage::ApplyTo(VNLine& line) && { static_cast<LineStage&>(line) = std::move(*this); }

}  // namespace tovalen
