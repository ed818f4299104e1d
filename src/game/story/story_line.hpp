// One line of the story as the code reads it, and its parts as a node stores them.
//
//   VNLine l;                     // creation values: position "Center", expression "normal"
//   LineStage s = LineStage::Of(l);   // the stage changes and choices only
//   VNLine c = l.CloneVisualsOnly();  // a new line with just those
//
// LineStage is the one list of a line's stage fields: a new stage field goes into VNLine,
// LineStage and its Of/ApplyTo, and everything else (the clone, the node's storage) follows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// What a line changes on the stage before it is shown, and its choices
struct LineStage {
  bool clearCharacters = false;
  std::string backgroundId;
  std::string bgmId;
  std::string ambId;
  std::string sfxId;
  std::string voiceId;
  std::vector<VNChoice> choices;
  StageTransition backgroundTransition{};  // @BG ... with
  StageTransition clearTransition{};       // @CLEAR with
  std::vector<PortraitChange> portraits;  // @SHOW and @HIDE, in script order

  // The stage fields of `line`; the rvalue form moves them out
  static LineStage Of(const VNLine& line);
  static LineStage Of(VNLine&& line);
  // Writes these fields into `line`
  void ApplyTo(VNLine& line) const&;
  void ApplyTo(VNLine& line) &&;
  // True when it changes nothing and offers no choice
  bool empty() const;

  friend bool operator==(const LineStage&, const LineStage&) = default;
};

// Who speaks a line and which portrait it shows
struct LineSpeaker {
  std::string speakerName;  // empty: narration
  std::string speakerId;    // empty: portraits stay as they are
  std::string position = "Center";
  std::string expression = "normal";

  friend bool operator==(const LineSpeaker&, const LineSpeaker&) = default;
};

struct VNLine {
  bool clearCharacters = false;
  std::string backgroundId;
  std::string bgmId;  // "stop" in any letter case stops the music
  std::string ambId;  // "stop" in any letter case stops the ambience
  std::string sfxId;
  std::string voiceId;      // the line's voice clip (@VOICE)
  std::string speakerName;  // empty: narration
  std::string speakerId;    // empty: portraits stay as they are
  std::string position = "Center";
  std::string expression = "normal";
  std::string text;
  std::vector<VNChoice> choices;  // not empty: a choice point
  StageTransition backgroundTransition{};
  StageTransition clearTransition{};
  std::vector<PortraitChange> portraits;

  // A new line with this line's stage changes and choices; every other field has its
  // creation value. The rvalue form moves the choices instead of copying them.
  VNLine CloneVisualsOnly() const& {
    VNLine copy;
    LineStage::Of(*this).ApplyTo(copy);
    return copy;
  }
  VNLine CloneVisualsOnly() && {
    VNLine copy;
    LineStage::Of(std::move(*this)).ApplyTo(copy);
    return copy;
  }

  friend bool operator==(const VNLine&, const VNLine&) = default;
};

}  // namespace tovalen
