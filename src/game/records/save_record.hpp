// The save record and the pending save/load confirmation.
//
//   VNSave s{"chapter_01", 3, "zu", "cafe", "daily_loop", ""};
//   story->pendingConfirmAction = ConfirmAction::Load;
//
// Stored as one compact JSON object with exactly the six members below, in this order;
// missing members keep their creation values when read, unknown members are ignored.
#pragma once

#include <string>

namespace tovalen {

struct VNSave {
  std::string nodeId;
  int lineIndex = 0;  // one past the last line when saved at the end of the story
  std::string playerName;
  std::string bgId;
  std::string bgmId;  // empty: no music
  std::string ambId;  // empty: no ambience

  friend bool operator==(const VNSave&, const VNSave&) = default;
};

// Action waiting for confirmation in the save/load popup
enum class ConfirmAction : int {
  None = 0,
  SaveOverwrite = 1,
  Load = 2,
};

}  // namespace tovalen
