// The save record, its stored form, and the pending save/load confirmation.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   VNSave s{"chapter_01", 3, "zu", "cafe", "daily_loop", ""};
//   std::string stored = WriteSaveRecord(s);   // {"nodeId":"chapter_01","lineIndex":3,...}
//   VNSave back = ReadSaveRecord(stored);      // == s
//
// Stored as one compact JSON object with the six members below, in this order, the
// texts always present; then "variables" (name -> number, truth value or text) only when
// the playthrough has story variables, "callStack" (an array of {nodeId, lineIndex,
// commandIndex}) only while a @CALL is open, "endingTitle" only when @ENDING set one, and
// "portraits" (the slots' pictures on screen, [{"slot","characterId","expression"}]) only
// when the record carries them, so a record without them reads and writes as before.
// Reading never fails: a member that is missing or of the
// wrong type keeps its creation value, unknown members are ignored, and a value that is
// not a JSON object reads as a record with creation values throughout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/story_variables.hpp"

namespace tovalen {

// Where playback goes on after an @RETURN: the caller's node, the line and the command
// after its @CALL
struct StoryCallFrame {
  std::string nodeId;
  int lineIndex = 0;
  int commandIndex = 0;

  friend bool operator==(const StoryCallFrame&, const StoryCallFrame&) = default;
};

// The most call frames a stored record gives back (the game opens at most 64)
inline constexpr std::size_t MaxStoredCallFrames = 64;

// A portrait on screen when the record was written: the slot ("left", "center" or
// "right") and the registry row its picture came from
struct SavedPortrait {
  std::string slot;
  std::string characterId;
  std::string expression;

  friend bool operator==(const SavedPortrait&, const SavedPortrait&) = default;
};

struct VNSave {
  std::string nodeId;
  int lineIndex = 0;  // one past the last line when saved at the end of the story
  std::string playerName;
  std::string bgId;
  std::string bgmId;  // empty: no music
  std::string ambId;  // empty: no ambience
  StoryVariables variables{};  // the playthrough's story variables (not the persist_ ones)
  std::vector<StoryCallFrame> callStack{};  // open @CALLs, oldest first
  std::string endingTitle{};                // set by @ENDING
  // The portraits on screen; none: the record does not say (a record of an older
  // version, or one whose lines alone put back what was on screen)
  std::optional<std::vector<SavedPortrait>> portraits{};

  friend bool operator==(const VNSave&, const VNSave&) = default;
};

// Stored form. Invalid UTF-8 in the texts is written as U+FFFD; control characters are
// escaped, so the result is always one line of valid JSON.
std::string WriteSaveRecord(const VNSave& save);
// readable (when given) is false for a value that is not a JSON object at all
VNSave ReadSaveRecord(std::string_view stored, bool* readable = nullptr);

// Story variables on their own, as the same JSON object the record's "variables" member
// holds; reading skips what is no variable, as the record reader does
std::string WriteStoryVariables(const StoryVariables& vars);
StoryVariables ReadStoryVariables(std::string_view stored);

// Action waiting for confirmation in the save/load popup
enum class ConfirmAction : int {
  None = 0,
  SaveOverwrite = 1,
  Load = 2,
};

}  // namespace tovalen
